#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"
#include "platform/physics/HeightMap.h"

namespace {
constexpr float kSmallest = 0.001f;  // metres: Bullet needs an extent on every axis

// Bullet reads the heights where they lie and keeps no copy: the shape holds on to the map.
class HeightfieldShape : public btHeightfieldTerrainShape {
public:
    explicit HeightfieldShape(std::shared_ptr<const HeightMap> map)
        : btHeightfieldTerrainShape(map->columns(), map->rows(), map->samples().data(), 0.0f, 1.0f, 1, false),
          map_(std::move(map)) {}

private:
    std::shared_ptr<const HeightMap> map_;
};

std::shared_ptr<const HeightMap> flatMap() {
    static const auto flat = std::make_shared<const HeightMap>(2, 2, std::vector<float>(4, 0.0f));
    return flat;
}
}  // namespace

TerrainCollider::TerrainCollider() = default;
TerrainCollider::~TerrainCollider() = default;

Result<> TerrainCollider::setHeightMap(std::string name) {
    if (name.empty()) {
        name_.clear();
        setHeights(nullptr);
        return {};
    }
    Result<std::shared_ptr<const HeightMap>> map = HeightMap::find(name);
    if (!map) return map.failure();
    heights_ = std::move(*map);
    name_ = std::move(name);
    shapeChanged();
    return {};
}

void TerrainCollider::setHeights(std::shared_ptr<const HeightMap> heights) {
    heights_ = std::move(heights);
    name_.clear();
    shapeChanged();
}

Vec3 TerrainCollider::shapeOrigin() const {
    // Bullet centres a heightfield between its lowest and highest possible heights.
    return centre() + Vec3{0, 0.5f, 0};
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vec3 scale) const {
    std::shared_ptr<const HeightMap> map = heights_ ? heights_ : flatMap();
    const float across = static_cast<float>(map->columns() - 1);
    const float along = static_cast<float>(map->rows() - 1);
    auto shape = std::make_unique<HeightfieldShape>(map);
    // One unit of the grid is one sample apart; the scale spreads the samples over the object's size.
    shape->setLocalScaling(btVector3(std::max(kSmallest, scale.x) / across, std::max(kSmallest, scale.y),
                                     std::max(kSmallest, scale.z) / along));
    return shape;
}

REGISTER_CLASS(TerrainCollider, Collider) {
    c.property("heightMap", &TerrainCollider::heightMap, &TerrainCollider::setHeightMap);
}
