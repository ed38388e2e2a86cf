// MS-NRBF writer: an object graph in, bytes out, laid out the way the
// platform's own BinaryFormatter lays them out, so that a graph shaped like
// one of its object graphs gives the very same bytes.
//
// - Objects go out breadth-first from the root: an object's reference members
//   become MemberReferences, and each object first met that way is queued and
//   written after the current one. Strings are written in place where first
//   met; value types (ClassObject::valueType) in place at every mention, under
//   negative ids.
// - Ids come from one counter, advanced at every lookup of a non-null
//   reference unless it is the very object looked up just before; a library
//   takes the next number the first time a class of it is written.
// - A class whose metadata (name, members, member types) was written before is
//   a ClassWithId pointing at that first record.
// - Runs of null array elements become ObjectNull / ObjectNullMultiple256 /
//   ObjectNullMultiple.
//
// Pure function: any thread. Fails (never throws) with an Invalid error on a
// graph it cannot write: no root, a Ref outside the graph, values that do not
// fit the declared member types, a value type that contains itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/graph.h"
#include "platform/result.h"

namespace simit::nrbf {

Result<std::vector<std::uint8_t>> write(const Graph& graph);

}  // namespace simit::nrbf
