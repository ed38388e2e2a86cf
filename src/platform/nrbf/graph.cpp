/*
 * Looks up class members and array elements, and stores graph objects by index. classAt and its
 * siblings hand out pointers into objects_, which a later add can leave dangling when the vector
 * grows. A Ref keeps working, since add only appends.
 */
#include "platform/nrbf/graph.h"

#include <algorithm>

namespace simit::nrbf {

std::optional<std::size_t> ClassInfo::indexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) return i;
    }
    return std::nullopt;
}

const Value* ClassObject::member(std::string_view name) const {
    if (!info) return nullptr;
    const auto i = info->indexOf(name);
    // values can be shorter than info->members while an object is being read, or after a read
    // stopped inside it.
    if (!i || *i >= values.size()) return nullptr;
    return &values[*i];
}

Value ArrayObject::at(std::int32_t index) const {
    // The search relies on ascending indices: with items at 0 and 4, index 2 lands on 4 and yields
    // Null.
    const auto it = std::lower_bound(items.begin(), items.end(), index,
                                     [](const auto& item, std::int32_t i) { return item.first < i; });
    if (it == items.end() || it->first != index) return Null{};
    return it->second;
}

Ref Graph::add(ClassObject object) { return add(Object{0, std::move(object)}); }
Ref Graph::add(ArrayObject object) { return add(Object{0, std::move(object)}); }
Ref Graph::addString(std::string text) { return add(Object{0, StringObject{std::move(text)}}); }

Ref Graph::add(Object object) {
    objects_.push_back(std::move(object));
    return Ref{static_cast<std::uint32_t>(objects_.size() - 1)};
}

namespace {
template <typename T>
const T* bodyAt(const Graph& graph, const Value& value) {
    const Ref* ref = std::get_if<Ref>(&value);
    if (!ref || !graph.contains(*ref)) return nullptr;
    return std::get_if<T>(&graph[*ref].body);
}
}  // namespace

const ClassObject* Graph::classAt(const Value& value) const { return bodyAt<ClassObject>(*this, value); }
const ArrayObject* Graph::arrayAt(const Value& value) const { return bodyAt<ArrayObject>(*this, value); }
const StringObject* Graph::stringAt(const Value& value) const { return bodyAt<StringObject>(*this, value); }

}  // namespace simit::nrbf
