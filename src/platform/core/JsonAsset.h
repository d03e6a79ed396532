#pragma once
// Reads the text of a JSON asset file (a scene, a template, the scene list, the materials, the
// clips) the same way for every loader. Stricter than the JSON library alone: a key given twice in
// one object is refused, naming where (the library would keep one of the two without a word), and
// malformed text says where it breaks.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Result.h"

class JsonAsset {
public:
    // Json is nlohmann::json or nlohmann::ordered_json.
    // Well-formed text is read by the quick JsonReader; anything it gives up on is read again by
    // the library, whose answer and message stand.
    template <class Json>
    static Result<Json> parse(std::string_view text);
    // The library's reading alone: what parse answers, only slower.
    template <class Json>
    static Result<Json> parseByLibrary(std::string_view text);

    // Where a reader is: one level per object or array entered, so a failure can name the entry
    // ("materials[3]", "objects[0].children[2]").
    struct Level {
        bool array = false;
        std::size_t items = 0;  // of an array, read so far
        std::string key;        // of an object, the one whose value is being read
    };
    static std::string where(const std::vector<Level>& levels);
    // The library's parse error without its "[json.exception...]" tag.
    static std::string syntaxError(const std::exception& error);

private:
    // Builds the document as the library's own reader does, one event at a time, and stops at the
    // first key an object already holds.
    template <class Json>
    class Builder;
};

template <class Json>
class JsonAsset::Builder {
public:
    using String = typename Json::string_t;

    explicit Builder(Json& root) : root_(root) {}
    const std::string& failure() const { return failure_; }

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(typename Json::number_integer_t v) { return put(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return put(v); }
    bool number_float(typename Json::number_float_t v, const String&) { return put(v); }
    bool string(String& v) { return put(std::move(v)); }
    bool binary(typename Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::value_t::object, false); }
    bool start_array(std::size_t) { return open(Json::value_t::array, true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(String& k) {
        auto& object = open_.back()->template get_ref<typename Json::object_t&>();
        auto [at, fresh] = object.emplace(k, Json());
        if (!fresh) {
            std::string path = where(levels_);
            failure_ = (path.empty() ? std::string() : path + ": ") + "key '" + k + "' is given twice";
            return false;
        }
        levels_.back().key = k;
        slot_ = &at->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        failure_ = "malformed JSON: " + syntaxError(error);
        return false;
    }

private:
    // The new value's place: the root, the end of the open array, or the slot of the last key.
    template <class V>
    Json* place(V&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        if (levels_.back().array) {
            ++levels_.back().items;
            auto& array = open_.back()->template get_ref<typename Json::array_t&>();
            array.emplace_back(std::forward<V>(value));
            return &array.back();
        }
        *slot_ = Json(std::forward<V>(value));
        return slot_;
    }
    template <class V>
    bool put(V&& value) {
        place(std::forward<V>(value));
        return true;
    }
    // Nothing is added to an open object or array while one inside it is open, so the pointers
    // held stay good.
    bool open(typename Json::value_t type, bool array) {
        open_.push_back(place(type));
        levels_.push_back(Level{array, 0, {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        levels_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;
    std::vector<Level> levels_;
    Json* slot_ = nullptr;
    std::string failure_;
};

template <class Json>
Result<Json> JsonAsset::parse(std::string_view text) {
    Json doc;
    if (JsonReader<Json>(text).read(doc)) return doc;
    return parseByLibrary<Json>(text);
}

template <class Json>
Result<Json> JsonAsset::parseByLibrary(std::string_view text) {
    Json doc;
    Builder<Json> builder(doc);
    if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, /*strict=*/true))
        return Failure(builder.failure().empty() ? std::string("malformed JSON") : builder.failure());
    return doc;
}
