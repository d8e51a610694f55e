#pragma once
// The property values of one entity's state (or one event), with the marks the layer needs: which
// properties changed since the owner last handed them on, and which changes still owe their callbacks.
#include "engine/core/Utf8Text.h"
#include "platform/net/PropertyValue.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

/// The text as it can travel: at most maxLength bytes, every byte outside ASCII replaced by '?'.
inline std::string AsciiText(std::string text, int maxLength) {
    if (text.size() > size_t(maxLength)) text.resize(size_t(maxLength));
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return text;
}

class StateValues {
public:
    StateValues() = default;
    explicit StateValues(const std::vector<PropertyDesc>& properties) : properties_(&properties) {
        values_.reserve(properties.size());
        for (const PropertyDesc& p : properties)
            values_.push_back(DefaultValue(p.kind));
    }

    const std::vector<PropertyDesc>& properties() const { return *properties_; }
    int size() const { return int(values_.size()); }
    /// Index of the property by name; -1 when the state has none of that name.
    int IndexOf(std::string_view name) const {
        for (size_t i = 0; i < properties_->size(); ++i)
            if ((*properties_)[i].name == name) return int(i);
        return -1;
    }

    const PropertyValue& Get(int index) const { return values_[size_t(index)]; }
    template <class T> const T& GetAs(int index) const { return std::get<T>(values_[size_t(index)]); }

    /// Stores the value (an integer narrower than 32 bits clamped into its range first). Only a value
    /// that differs from the held one marks the property changed; true then.
    bool Set(int index, PropertyValue value) {
        const PropertyDesc& desc = (*properties_)[size_t(index)];
        if (!HoldsKind(value, desc.kind)) return false;
        if (desc.kind == PropertyKind::Integer && desc.intBits < 32)
            value = std::clamp(std::get<std::int32_t>(value), desc.clampMin, desc.clampMax);
        if (desc.kind == PropertyKind::String)
            value = engine::ValidUtf8(std::get<std::string>(value), size_t(std::max(desc.maxLength, 0)));
        if (values_[size_t(index)] == value) return false;
        values_[size_t(index)] = std::move(value);
        changed_ |= 1u << index;
        unnotified_ |= 1u << index;
        return true;
    }

    /// Properties changed since TakeChanged last ran (bit i = property i).
    std::uint32_t TakeChanged() { return std::exchange(changed_, 0u); }
    /// Changes whose callbacks have not run yet; clears them.
    std::uint32_t TakeUnnotified() { return std::exchange(unnotified_, 0u); }
    /// Properties that differ from their defaults.
    std::uint32_t NonDefaultMask() const {
        std::uint32_t mask = 0;
        for (size_t i = 0; i < values_.size(); ++i)
            if (values_[i] != DefaultValue((*properties_)[i].kind)) mask |= 1u << i;
        return mask;
    }

private:
    const std::vector<PropertyDesc>* properties_ = nullptr;
    std::vector<PropertyValue> values_;
    std::uint32_t changed_ = 0;
    std::uint32_t unnotified_ = 0;
};

} // namespace platform::net
