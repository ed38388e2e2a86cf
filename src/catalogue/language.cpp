/*
 * Maps each language to its lower-case code and to its enumerator's name, as views of string
 * literals that stay valid for the whole run.
 */
#include "catalogue/language.h"

namespace Pexa::GameList {

std::string_view describe(LANGUAGE value) {
    switch (value) {
        case LANGUAGE::NONE: return "none";
        case LANGUAGE::EN: return "en";
        case LANGUAGE::TR: return "tr";
        case LANGUAGE::FR: return "fr";
        case LANGUAGE::IT: return "it";
        case LANGUAGE::AZ: return "az";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

std::string_view enumName(LANGUAGE value) {
    switch (value) {
        case LANGUAGE::NONE: return "NONE";
        case LANGUAGE::EN: return "EN";
        case LANGUAGE::TR: return "TR";
        case LANGUAGE::FR: return "FR";
        case LANGUAGE::IT: return "IT";
        case LANGUAGE::AZ: return "AZ";
    }
    return "?";
}

}  // namespace Pexa::GameList
