/*
 * Checks the picture chosen for an amount of currency and the level queries when no data is
 * present. The first test fills the offer and product tables directly through ServerData, so no
 * backend or load step is involved. The second relies on the absence of player data and ticket
 * prices.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/DataTable.h"
#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Testing {

using namespace Data;

namespace {

class Utilities : public ::testing::Test {
protected:
    // The application must be declared before the scope that refers to it, as members are built in
    // this order and destroyed in reverse.
    Engine::Application app;
    Engine::Application::Scope scope{app};
};

TEST_F(Utilities, PackPicturesCountThePacksTheAmountReaches) {
    namespace N = VantrelLab::Nivorn;
    using S = N::ShopVariants;
    auto offer = [](int price, N::Offers::OfferVariats kind) {
        auto o = std::make_shared<N::Offers::OfferModel>();
        o->Price = price;
        o->OfferTypeName = kind;
        return o;
    };
    auto product = [](int value, S shop) {
        auto p = std::make_shared<N::Economics::EconomicsProductModel>();
        p->Value = value;
        p->Shop = shop;
        return p;
    };
    using K = N::Offers::OfferVariats;
    // The packs for real money are priced 100, 500 and 1200. The chest offer at 50 and the null
    // entry must be left out of the count; a null here also shows that the lookup tolerates gaps
    // in the table.
    ServerData::SetAllProductsForReal(MakeTable(N::RecordList<N::Offers::OfferModel>{
        offer(100, K::RealToHardOffer), offer(500, K::RealToHardOffer), offer(50, K::ChestOffer), nullptr,
        offer(1200, K::RealToHardOffer)}));
    ServerData::SetAllProducts(MakeTable(N::RecordList<N::Economics::EconomicsProductModel>{
        product(1000, S::HardToSoftShop), product(5000, S::HardToSoftShop), product(1, S::HardToChestShop)}));
    struct Case {
        S shop;
        int amount;
        const char* path;
    };
    // The picture number is the count of packs in that shop whose value is at or below the amount,
    // but at least 1. For 500 gems the packs 100 and 500 are reached, giving pack_2; for 10 none
    // is, and 0 becomes 1. For soft currency 4999 reaches only 1000, while 5000 reaches both.
    for (const Case& c :
         {Case{S::RealToHardShop, 500, "Gems/pack_2"}, Case{S::RealToHardShop, 5000, "Gems/pack_3"},
          Case{S::RealToHardShop, 10, "Gems/pack_1"},  // below every pack
          Case{S::HardToSoftShop, 1000, "Gems/pack_1"}, Case{S::HardToSoftShop, 4999, "Gems/pack_1"},
          Case{S::HardToSoftShop, 5000, "Gems/pack_2"}, Case{S::HardToChestShop, 9999, "Gems/pack_1"}})
        EXPECT_EQ(ItemUtilites::GetProductTexture(c.shop, c.amount, "Gems/pack_"), c.path)
            << static_cast<int>(c.shop) << " " << c.amount;
    // An amount of 100 reaches the pack at 100. Counting the chest offer at 50 as well would give
    // 2.
    EXPECT_EQ(ItemUtilites::GemGemIcon(100), 1) << "the chest offer is no gem pack";
}

TEST_F(Utilities, ItemLevelsAndMaximaWithoutPlayerDataOrPricesAreZero) {
    namespace N = VantrelLab::Nivorn;
    // Capture has to start before the query, or the error line it writes would not be found below.
    app.GetLog().StartCapture();
    EXPECT_EQ(ItemUtilites::GetMyItemLevelByGuid(ItemType::Char, N::Guid::New()), 0);
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "no player data"));
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(N::RarityLevel::Simple), 0);
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(N::RarityLevel::Special), 0);
}

}  // namespace
}  // namespace Quornix::Testing
