// Fuzzes the catalogue reply reader: any bytes as the body of "/rawdata".
// A taken reply is written as the cache text and read back, which must give
// the same entries (ids, links, numbers and texts in order); a refused one
// must leave no entries. Any crash, sanitizer report or abort is a finding.
// Seed with replies such as tools/catalogue-server's /rawdata output.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/catalogue_format.h"
#include "platform/log.h"

namespace PG = Pexa::GameList;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool sameEntry(const PG::PexaGameData& a, const PG::PexaGameData& b) {
    if (a._id != b._id || a.android != b.android || a.ios != b.ios || a.rowid != b.rowid || a.version != b.version ||
        a.info.size() != b.info.size())
        return false;
    auto ia = a.info.begin();
    auto ib = b.info.begin();
    for (; ia != a.info.end(); ++ia, ++ib)
        if (ia->first != ib->first || ia->second.name != ib->second.name || ia->second.detail != ib->second.detail)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (simit::log::setStderr(false), true);
    (void)quiet;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto reply = PG::readCatalogueReply(body);
    if (!reply.ok()) {
        check(!reply.message().empty());
        return 0;
    }
    const std::string cache = PG::writeCacheFile(2817, *reply);
    const auto back = PG::readCacheFile(cache);
    check(back.ok());
    check(back->lastcheck == 2817);
    check(back->list.size() == reply->size());
    std::size_t i = 0;
    for (const auto& [id, entry] : *reply) {
        check(id == entry->_id);
        check(sameEntry(*entry, *back->list[i++]));
    }
    return 0;
}
