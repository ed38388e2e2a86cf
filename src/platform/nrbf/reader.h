// MS-NRBF reader: bytes in, an object graph out.
//
// Takes any bytes. Every length and count in the input is checked against the
// bytes that remain before anything is allocated for it, nesting is bounded,
// and runs of nulls are stored as gaps, so memory stays proportional to the
// input. References are resolved once the whole graph is read (they usually
// point forward); a reference to an id the file never defines, an id defined
// twice, or a loop of references is an error. Reading stops at the MessageEnd
// record; whatever follows it is ignored and its offset reported.
//
// Carried: SerializationHeader, BinaryLibrary, ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithId, Int32 and Boolean members,
// BinaryObjectString, MemberReference, ObjectNull, ObjectNullMultiple256,
// ObjectNullMultiple, single-dimension BinaryArray of class, system class,
// string or object elements, MessageEnd. Anything else is reported as not
// carried. Pure function: any thread. Never throws; its errors are Malformed
// and name the byte offset where the problem was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/graph.h"
#include "platform/result.h"

namespace simit::nrbf {

struct Document {
    Graph graph;                // graph.root is always set
    std::size_t graphEnd = 0;   // offset just past MessageEnd; later bytes were not read
};

Result<Document> read(std::span<const std::uint8_t> bytes);

// What can be read of a graph that read() refuses (cut short, or damaged part
// of the way): every object met before the problem, the one it stopped in
// with the values read up to that point, and the references whose targets
// were met; every other reference reads as null. graph.root is set when the
// root object was met and no loop of references was found. `error` is
// read()'s reason, empty when the whole graph read. For salvaging what a
// damaged file still holds, never for trusting it.
struct Partial {
    Graph graph;
    std::string error;
};
Partial readPartial(std::span<const std::uint8_t> bytes);

}  // namespace simit::nrbf
