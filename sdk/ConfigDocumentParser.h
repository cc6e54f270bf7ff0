#pragma once
// The parse procedure of a configuration document (HalvornAds::getIDs): copies the `IDs` attributes
// into AdIDs and HalvornAds by the current source kind, rebuilds the network orders and cross-promotion
// lists, and advances the source kind.

#include <span>

#include <pugixml.hpp>

namespace QelAdSdk {

class IDsElementReader;

class ConfigDocumentParser {
public:
    struct OrderAttribute {
        const char* name;
        const char* defaultOrder;
    };
    // The order attributes in placement-id order (0 to 8), with the order used when one is absent.
    static std::span<const OrderAttribute> orderAttributes();

    // Parses every `IDs` child of root; throws ConfigError where the document is rejected, leaving the
    // fields assigned so far with their new values.
    static void parse(pugi::xml_node root);

private:
    static void readIDs(const IDsElementReader& ids);
    static void readIdentifiers(const IDsElementReader& ids);
    static void readSwitches(const IDsElementReader& ids);
    static void readCrossPromotion(const IDsElementReader& ids);
};

}  // namespace QelAdSdk
