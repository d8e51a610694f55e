/*
 * Finds a schema's states, events and templates by number or name, and reduces the whole schema to
 * one 64-bit hash. The lookups scan front to back and return a pointer into the list, so it holds
 * only while that list is unchanged. The hash takes in entries in list order, so reordering them
 * changes it just as editing one does.
 */
#include "platform/net/NetSchema.h"

#include <cstdio>

namespace platform::net {
namespace {

struct Fnv1a {
    std::uint64_t hash = 1469598103934665603ull;
    void Add(const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // Without this byte the fields "ab", "c" and "a", "bc" would hash alike.
        hash ^= 0xff; // separates fields
        hash *= 1099511628211ull;
    }
    void Add(double value) {
        char buffer[32];
        // Nine significant digits tell any two floats apart: 0.01f goes in as 0.00999999978, the
        // integer 18 as "18".
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
        Add(std::string(buffer));
    }
    void Add(const TypeKey& key) { Add(std::string(key.begin(), key.end())); }
    void Add(const std::optional<Quantisation>& q) {
        if (!q) return Add(std::string("full"));
        Add(double(q->bits));
        Add(double(q->offset));
        Add(double(q->scale));
        Add(double(q->step));
    }
};

// A field added to PropertyDesc must be added here too, or schemas differing only in it would hash
// alike.
void AddProperties(Fnv1a& h, const std::vector<PropertyDesc>& properties) {
    for (const PropertyDesc& p : properties) {
        h.Add(p.name);
        h.Add(double(int(p.kind)));
        h.Add(double(p.intBits));
        h.Add(double(p.clampMin));
        h.Add(double(p.clampMax));
        h.Add(double(p.maxLength));
        h.Add(p.position);
        h.Add(p.rotation);
        h.Add(double(int(p.smoothing)));
        h.Add(double(p.snapDistance));
    }
}

} // namespace

// The first match wins; null when no state has the number.
const StateDesc* SchemaDesc::State(int typeNumber) const {
    for (const StateDesc& s : states)
        if (s.typeNumber == typeNumber) return &s;
    return nullptr;
}

const EventDesc* SchemaDesc::Event(int typeNumber) const {
    for (const EventDesc& e : events)
        if (e.typeNumber == typeNumber) return &e;
    return nullptr;
}

const TemplateDesc* SchemaDesc::Template(TemplateId id) const {
    for (const TemplateDesc& t : templates)
        if (t.id == id) return &t;
    return nullptr;
}

const TemplateDesc* SchemaDesc::TemplateByName(const std::string& name) const {
    for (const TemplateDesc& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

std::uint64_t SchemaDesc::Hash() const {
    Fnv1a h;
    for (const StateDesc& s : states) {
        h.Add("state");
        h.Add(double(s.typeNumber));
        h.Add(s.key);
        h.Add(s.name);
        AddProperties(h, s.properties);
    }
    for (const EventDesc& e : events) {
        h.Add("event");
        h.Add(double(e.typeNumber));
        h.Add(e.key);
        h.Add(e.name);
        // Each flag has its own bit: global with serverOnly gives 1 + 4 = 5.
        h.Add(double(e.global + 2 * e.entity + 4 * e.serverOnly + 8 * e.serverSendsOnly +
                     16 * e.namesSendersEntity));
        AddProperties(h, e.properties);
    }
    for (const TemplateDesc& t : templates) {
        h.Add("template");
        h.Add(double(t.id));
        h.Add(t.name);
        h.Add(double(t.stateTypeNumber));
    }
    // An unused index still adds "scene:", so a shifted scene list changes the hash.
    for (const std::string& scene : scenes)
        h.Add("scene:" + scene);
    return h.hash;
}

} // namespace platform::net
