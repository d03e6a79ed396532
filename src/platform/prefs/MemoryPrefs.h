#pragma once
// A preferences store held in memory: the tests' store, and the fallback when no file can be used.
#include <map>
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"

class MemoryPrefs : public Prefs {
public:
    int getInt(std::string_view key, int defaultValue = 0) override;
    float getFloat(std::string_view key, float defaultValue = 0) override;
    std::string getString(std::string_view key, std::string_view defaultValue = "") override;
    bool hasKey(std::string_view key) override;
    std::optional<Type> typeOf(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    std::vector<std::string> keys() override;
    bool persistent() const override { return false; }

private:
    struct Value {
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };
    // Finds the slot of a key, making an empty one when it is new.
    Value& slot(std::string_view key);
    const Value* find(std::string_view key, Type type) const;

    std::map<std::string, Value, std::less<>> values_;
};
