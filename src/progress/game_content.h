// GameContent::DataGood: one shop good (a bagel skin or a plate skin). Goods
// are shared, never copied: the progress record, the shop tiles and the round
// controller hold the same std::shared_ptr, so a flag set through one of them
// is seen by all. GameContent itself is a single instance with nothing of its
// own; it only encloses DataGood. Plain data; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/singleton.h"

class GameContent : public Singleton<GameContent> {
public:
    struct DataGood {
        // The enumeration's 32-bit value is what the save file stores.
        enum class Type : std::int32_t { Simit = 0, Tabak = 1 };

        DataGood(Type type, std::int32_t id, std::int32_t price, bool isSelected, bool isAvailable, bool isBought,
                 std::string imageName, std::string templatePath)
            : type(type),
              id(id),
              price(price),
              isSelected(isSelected),
              isAvailable(isAvailable),
              isBought(isBought),
              imageName(std::move(imageName)),
              templatePath(std::move(templatePath)) {}

        bool operator==(const DataGood&) const = default;

        Type type;
        std::int32_t id;
        std::int32_t price;
        bool isSelected;
        bool isAvailable;
        bool isBought;
        std::string imageName;     // sprite of the good's shop tile
        std::string templatePath;  // object template used in play
    };
};

using GoodPtr = std::shared_ptr<GameContent::DataGood>;
