#include "catalogue/catalogue_config.h"

#include <chrono>

namespace Pexa::GameList {

namespace {
CatalogueConfig& stored() {
    static CatalogueConfig config;
    return config;
}
}  // namespace

void setCatalogueConfig(CatalogueConfig config) { stored() = std::move(config); }
const CatalogueConfig& catalogueConfig() { return stored(); }

double catalogueUtcSeconds() {
    if (const auto& clock = stored().utcSeconds) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Pexa::GameList
