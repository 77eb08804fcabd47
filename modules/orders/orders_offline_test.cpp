// The stand-alone order program for one customer, run through on the
// local screen and keyboard with the catalogue of its start directory.
#include <gtest/gtest.h>

#include "modules/common/caller_module.h"
#include "modules/common/module_test_fixture.h"
#include "modules/orders/order_session.h"
#include "modules/orders/order_texts.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// A complete small catalogue in its own directory, apart from the program directory of the box,
// with one supplier, one group and one article.
class OrdersOfflineTest : public testing::ModuleTest {
 protected:
  OrdersOfflineTest() {
    TSupplierRecord supplier = ZeroRecord<TSupplierRecord>();
    supplier.Name = "Elektro Meier";
    supplier.FileCode = "ELM";
    Write("ANBIETER.TVL", RecordToBytes(supplier));
    TGoodsGroupRecord group = ZeroRecord<TGoodsGroupRecord>();
    group.Name = "Kabel";
    group.ArticleFileExt = "KAB";
    Write("ELM.WAR", RecordToBytes(group));
    TArticleRecord article = ZeroRecord<TArticleRecord>();
    article.Number = "K-100";
    article.Description[0] = "Netzkabel";
    // Written with a decimal comma, which the order must accept as 10.00.
    article.Price = "10,00";
    Write("ELM.KAB", RecordToBytes(article));
    Write("ELM.ADR", "Am Markt 5\r\n10115 Berlin\r\n");
    // The customer's name, number and two address lines from an earlier run, which the test takes
    // over with its first "J".
    Write("KUNDE.TXT", "Berta Birne\r\nK-17\r\nWeg 2\r\n99999 Dorf\r\n");
  }

  // Takes the full path, so it works before the test has changed the current directory.
  void Write(std::string_view name, std::string_view bytes) {
    tree_.WriteFile("C:\\KATALOG\\" + std::string(name), bytes);
  }
  void Keys(std::string_view script) {
    auto keys = ParseKeyScript(script);
    // A failed ASSERT leaves only this helper, not the test that called it; it does keep the empty
    // result from being used below.
    ASSERT_TRUE(keys.has_value()) << script;
    keyboard_.PushKeys(*keys);
  }
};

TEST_F(OrdersOfflineTest, TheOrderIsKeptForTheCustomerToSend) {
  // The catalogue is looked up in the current directory, so this must come before the session
  // starts.
  ASSERT_TRUE(ChangeDirectory("C:\\KATALOG"));
  // Old customer data; the article viewer; one piece ordered; back to
  // the menu; leave and send.
  Keys(
      "\"J\" DOWN DOWN DOWN ENTER \"B1\" ENTER \"J\" \"M\" "
      "DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER \"J\" \"J\" ENTER");
  // The key script above is queued beforehand, since RunOrderMenu comes back only after the caller
  // has left the menu.
  CallerModule module = StartCallerModule(CallerModuleKind::kOrdersOffline, {});
  // Port and flags come from the started module; the last argument makes SendOrder keep the order
  // as a file.
  StartOrderSession(module.Port, module.Flags, true);
  InitOrderSession();
  RunOrderMenu();
  EndCallerModule(module);
  // The customer must find BESTELL.UNG where the program was started, so the directory may not
  // have changed.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\KATALOG");
  const std::string kept = tree_.ReadFile("C:\\KATALOG\\BESTELL.UNG");
  EXPECT_NE(kept.find("An:\r\nElektro Meier\r\nAm Markt 5\r\n\r\n10115 "
                      "Berlin\r\n"),
            std::string::npos);
  EXPECT_NE(kept.find("Auftraggeber   : Berta Birne (Psydo)\r\n"),
            std::string::npos);
  // The number is filled to 15 characters and one blank follows, which leaves eleven blanks after
  // "K-100".
  EXPECT_NE(kept.find("K-100           Netzkabel"), std::string::npos);
  // Neither the order lines nor the intermediate text may remain beside the kept order, and
  // nothing is queued for posting.
  EXPECT_FALSE(tree_.Exists("C:\\KATALOG\\BESTELL.001"));
  EXPECT_FALSE(tree_.Exists("C:\\KATALOG\\BST.001"));
  EXPECT_TRUE(tree_.HostNames("C:\\TORVEL\\NET_TMP").empty());
}

}  // namespace
}  // namespace torvel
