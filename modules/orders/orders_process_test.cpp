// ORDERS as the online mailbox starts it, driven by a caller on the line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/poll_settings.h"
#include "modules/module_process_fixture.h"
#include "modules/orders/order_records.h"
#include "modules/orders/order_texts.h"
#include "platform/text/cp_literal.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

// Splits at CR LF and drops the separators. Text behind the last separator becomes a line of its
// own, but a text that ends in a separator yields no empty last line: "a\r\n\r\nb" gives a, an
// empty line and b, while "a\r\n" gives a alone.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos;
       from = at + 2)
    lines.emplace_back(text.substr(from, at - from));
  if (from < text.size())
    lines.emplace_back(text.substr(from));
  return lines;
}

TArticleRecord Article(std::string_view number, std::string_view text,
                       std::string_view price) {
  // Starting from a zeroed record gives the fields not set here a fixed content, which matters
  // because the whole record is written to the article file as raw bytes.
  TArticleRecord article = ZeroRecord<TArticleRecord>();
  article.Number = number;
  article.Description[0] = text;
  article.Description[1] = "Lieferbar ab Lager";
  article.Price = price;
  article.DealerPrice = "1.00";
  return article;
}

class OrdersProcessTest : public testing::ModuleProcessTest {
 protected:
  // Builds the chain of files by which the module finds an article: the supplier's FileCode ELM
  // names ELM.WAR, and the group's extension KAB in there names ELM.KAB with the articles. All of
  // it must be on disk before a test calls Start.
  OrdersProcessTest() {
    TSupplierRecord supplier = ZeroRecord<TSupplierRecord>();
    supplier.Name = "Elektro Meier";
    supplier.MailAddress = "VERSAND";
    supplier.FileCode = "ELM";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ANBIETER.TVL",
                    RecordToBytes(supplier));
    TGoodsGroupRecord group = ZeroRecord<TGoodsGroupRecord>();
    group.Name = "Kabel";
    group.ArticleFileExt = "KAB";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ELM.WAR", RecordToBytes(group));
    // One price has a comma and the other a point; the sending test expects both to be read as
    // decimals, 10.0 and 5.0.
    articles_ = {Article("K-100", "Netzkabel", "10,00"),
                 Article("K-200", "Nullmodemkabel", "5.00")};
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ELM.KAB",
                    RecordToBytes(articles_[0]) + RecordToBytes(articles_[1]));
    TPollSettings poll = ZeroRecord<TPollSettings>();
    // This name comes back behind the @ in the packet's header, as in VERSAND@TESTBOX, where
    // VERSAND is the supplier's MailAddress.
    poll.OwnNode = "TESTBOX";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", RecordToBytes(poll));
    flags_.MayOrder = 1;
  }

  // Expects the article screen to be open and ends when its price line is shown again, so that the
  // next key reaches that screen. A failed ASSERT leaves this helper but not the test that called
  // it.
  void OrderArticle(std::string_view quantity) {
    Send("B");
    ASSERT_TRUE(WaitFor("bestellen: "));
    Type(quantity);
    ASSERT_TRUE(WaitFor("Wollen Sie wirklich diesen Artikel bestellen "));
    Send("J");
    ASSERT_TRUE(WaitFor("Preis........:"));
  }

  std::vector<std::string> Packets() {
    return tree_.HostNames("C:\\TORVEL\\NET_TMP");
  }

  // The order file has no header, so its size divided by the record size is the number of order
  // lines.
  std::size_t RecordsOf(std::string_view dosPath) {
    return tree_.ReadFile(dosPath).size() / sizeof(TOrderLine);
  }

  // Kept as a member so that the expected order text can be built from the same records that were
  // written to the catalogue.
  std::vector<TArticleRecord> articles_;
};

TEST_F(OrdersProcessTest, AnOrderPlacedGoesToTheSupplierAsAPacket) {
  Start("ORDERS", {"001"});
  // The literal is split behind \x81 because a hex escape takes in every hex digit that follows,
  // and the c of "ck" is one. The same split recurs wherever this text is awaited.
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(4);  // Artikel ansehen
  ASSERT_TRUE(WaitFor("K-100"));
  OrderArticle("3");
  Send("V");
  ASSERT_TRUE(WaitFor("K-200"));
  OrderArticle("1");
  ASSERT_EQ(RecordsOf("C:\\TORVEL\\PROGRAMM\\BESTELL.001"), 2u);
  Send("M");
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(3);  // Bestellung bearbeiten
  ASSERT_TRUE(WaitFor("enth. Mwst :       4.57 DM"));
  // The total of both articles: 3 * 10.00 + 1 * 5.00 = 35.00.
  EXPECT_NE(Received().find("Bestellwert:      35.00 DM"), std::string::npos);
  Send("A");
  ASSERT_TRUE(WaitFor("Bestellung wirklich abschicken "));
  Send("J");
  ASSERT_TRUE(WaitFor("Erfolgreich abgeschickt"));
  Send("\r");
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(9);
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox..."));
  // The process has to end before its files are examined, so that nothing is still being written.
  EXPECT_EQ(Finish(), 0);

  // One packet of one message, header and body byte for byte.
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(fs::path(packets[0]).extension(), ".PKT");
  const std::string packet =
      tree_.ReadFile("C:\\TORVEL\\NET_TMP\\" + packets[0]);
  const std::vector<std::string> lines = SplitLines(packet);
  // Eight header lines, 0 to 7, are indexed below, and at least one line of text has to follow
  // them.
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[0], "VERSAND@TESTBOX");
  // The compared prefix is 20 characters long; asserting it also guarantees that the substr(20)
  // further down stays in range.
  ASSERT_EQ(lines[1].substr(0, 20), "BST: ANNA APFEL vom ");
  EXPECT_EQ(lines[2], "SYSTEM@TESTBOX");
  EXPECT_EQ(lines[3].size(), 10u);
  EXPECT_EQ(lines[4], "");
  EXPECT_NE(lines[5].find("@tbox.de"), std::string::npos);
  EXPECT_EQ(lines[6], "T");
  // The module takes the time from the running clock, so the test can't know it beforehand. It is
  // read back from the subject and fed into the expected text: characters 0 to 9 are the date, and
  // the time starts behind the slash at 11.
  const std::string when = lines[1].substr(20);  // DD.MM.YYYY/HH:MM
  OrderTextInput input;
  input.User = caller_;
  input.DeliveryAddress = {"Anna Apfel", "Apfelweg 1", "12345 Obsthausen"};
  input.Shipping = "Post Nachname";
  input.Date = when.substr(0, 10);
  input.Time = when.substr(11);
  for (std::size_t i = 0; i < 2; ++i) {
    TOrderLine line = ZeroRecord<TOrderLine>();
    line.ArticleNumber = articles_[i].Number.Get();
    line.Description = articles_[i].Description[0].Get();
    line.Quantity = static_cast<uint16_t>(i == 0 ? 3 : 1);
    line.UnitPrice = i == 0 ? 10.0 : 5.0;
    input.Lines.push_back(line);
  }
  std::string body;
  for (const std::string& line : BuildOrderText(input))
    body += line + "\r\n";
  // The last header line is the length of the text in bytes, with the CR LF of each line counted.
  EXPECT_EQ(lines[7], std::to_string(body.size()));
  // Measured from the end of the packet, so the comparison also proves that nothing follows the
  // text.
  const std::size_t header = packet.size() - body.size();
  EXPECT_EQ(packet.substr(header), body);
  // Nothing of the order is left behind: neither the lines nor the text
  // with the caller's data.
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BESTELL.001"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BST.001"));
}

// Leaving with an open order asks twice. The caller agrees to the first question and declines the
// second, which has to drop the order instead of keeping it for the next call.
TEST_F(OrdersProcessTest, ADeclinedSendingDiscardsTheOrderOnLeaving) {
  Start("ORDERS", {"001"});
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(4);
  ASSERT_TRUE(WaitFor("K-100"));
  OrderArticle("2");
  Send("M");
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(9);
  ASSERT_TRUE(WaitFor("Soll Ihre Bestellung wirklich abgeschickt werden "));
  Send("J");
  ASSERT_TRUE(WaitFor("Bestellung wirklich abschicken "));
  Send("N");
  ASSERT_TRUE(WaitFor("*** Ihre Bestellung wurde verworfen !"));
  EXPECT_EQ(Received().find("abgesand"), std::string::npos);
  EXPECT_EQ(Finish(), 0);
  EXPECT_TRUE(Packets().empty());
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BESTELL.001"));
}

TEST_F(OrdersProcessTest, TheCatalogueArrivesThroughZmodem) {
  InstallZmodemSender();
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\WERBUNG.!!!",
                  "Die Testbox: immer online!\r\n");
  Start("ORDERS", {"001"});
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(7);  // Katalog-Downloaden
  // Waits for the start of the sender's ZMODEM header before the receiver is started. The literal
  // is split because B would otherwise be read as part of the hex escape.
  ASSERT_TRUE(
      WaitFor("**\x18"
              "B00"));
  const testing::TempDirectory download;
  EXPECT_EQ(ReceiveByZmodem(download.Path()), 0);
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(9);
  EXPECT_EQ(Finish(), 0);
  const std::string sent = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\KATALOG.TXT");
  // Binary mode keeps CR LF as it is, so the comparison with the module's own file is byte for
  // byte.
  std::ifstream in(download.Path() / "KATALOG.TXT", std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, sent);
  EXPECT_EQ(sent.substr(0, 28), "Die Testbox: immer online!\r\n");
  // The second description line is indented by 15 blanks, the width of "Beschreibung : ", so that
  // it stands below the first.
  EXPECT_NE(sent.find("Artikelnummer: K-200\r\n"
                      "Beschreibung : Nullmodemkabel\r\n" +
                      std::string(15, ' ') +
                      "Lieferbar ab Lager\r\n\r\n"
                      "Preis........: 5.00 DM\r\n"),
            std::string::npos);
}

TEST_F(OrdersProcessTest, WithoutTheRightToOrderNothingIsOrdered) {
  // Overrides the right granted by the fixture's constructor, and does so before Start.
  flags_.MayOrder = 0;
  Start("ORDERS", {"001"});
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(4);
  ASSERT_TRUE(WaitFor("K-100"));
  Send("B");
  ASSERT_TRUE(WaitFor("keine FREISCHALTUNG"));
  // RETURN dismisses the refusal; the price line that follows shows that the caller is back at the
  // article.
  Send("\r");
  ASSERT_TRUE(WaitFor("Preis........:"));
  Send("M");
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox"));
  Pick(9);
  EXPECT_EQ(Finish(), 0);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BESTELL.001"));
}

}  // namespace
}  // namespace torvel
