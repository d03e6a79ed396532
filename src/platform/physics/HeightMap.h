#pragma once
// A terrain's heights: a grid of samples, each a fraction (0 to 1) of the terrain's full height.
// Height maps are greyscale PGM pictures ("P5", 8 or 16 bits a sample) at meshes/NAME.pgm under an
// asset root (tests' roots first, as for scenes), the map seen from above: west (-X) on the left,
// north (+Z) at the top. The collider and the terrain mesh share one loaded copy of each.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

class HeightMap {
public:
    static constexpr int kMaxSide = 4097;  // samples: a 4 km map at one metre a sample
    // The largest file the largest map makes: 16-bit samples and room for a header with comments.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{kMaxSide} * kMaxSide * 2 + 4096;

    // `samples` holds columns x rows fractions, row by row from the south edge (-Z) northwards,
    // each row west to east. Needs at least 2 x 2 samples.
    HeightMap(int columns, int rows, std::vector<float> samples);

    int columns() const { return columns_; }  // along X
    int rows() const { return rows_; }        // along Z
    // The sample `column` from the west edge, `row` from the south edge.
    float at(int column, int row) const {
        return samples_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                        static_cast<std::size_t>(column)];
    }
    const std::vector<float>& samples() const { return samples_; }

    // Reads a PGM picture; `label` names it in the reason when it is refused.
    static Result<HeightMap> parsePgm(std::string_view bytes, std::string_view label);
    // The height map of that name, loaded once and shared while anything holds it.
    static Result<std::shared_ptr<const HeightMap>> find(std::string_view name);
    // Plain words only (letters, digits, '_' and '-'), so a name cannot reach outside meshes/.
    static bool validName(std::string_view name);

private:
    int columns_;
    int rows_;
    std::vector<float> samples_;
};
