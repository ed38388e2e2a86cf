/*
 * Keeps the catalogue's configuration with the current engine, so what is set under one engine is
 * read back through that same engine.
 */
#include "catalogue/catalogue_config.h"

#include <chrono>
#include <memory>

#include "platform/per_engine.h"

namespace Pexa::GameList {

void setCatalogueConfig(CatalogueConfig config) {
    simit::engine().provide<CatalogueConfig>(std::make_shared<CatalogueConfig>(std::move(config)));
}
const CatalogueConfig& catalogueConfig() { return simit::perEngine<CatalogueConfig>(); }

double catalogueUtcSeconds() {
    // A configured clock wins outright; otherwise the system clock gives seconds with their
    // fraction.
    if (const auto& clock = catalogueConfig().utcSeconds) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Pexa::GameList
