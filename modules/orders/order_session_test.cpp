/*
 * Drives the order system's screens with scripted keystrokes and checks what they leave behind:
 * session values, order files, the text sent to the caller and the screen. The fixture writes a
 * small catalogue of two suppliers, then starts and initialises the shared session, so a test
 * begins with the first supplier and goods group chosen. A test queues its keys before it calls a
 * screen function, because that function returns only when the dialogue is over. Results are read
 * back through the session, the files of the program directory or the captured output.
 */
#include "modules/orders/order_session.h"

#include <gtest/gtest.h>

#include "call/call_state.h"
#include "call/caller_test_bed.h"
#include "modules/orders/order_texts.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// Ends in a backslash because the helpers below append the bare file name to it.
constexpr const char* kDir = "C:\\TORVEL\\PROGRAMM\\";

// The code becomes the base name of the supplier's files, so "EIN" leads to EIN.WAR, EIN.KAB and
// EIN.ADR. The mail address has no '@', which means OrderRecipient would add the own node to it.
TSupplierRecord Supplier(std::string_view name, std::string_view code) {
  TSupplierRecord supplier = ZeroRecord<TSupplierRecord>();
  supplier.Name = name;
  supplier.MailAddress = "VERSAND";
  supplier.FileCode = code;
  return supplier;
}

// The extension joins the supplier's file code to name the article file: "KAB" under supplier
// "EIN" is EIN.KAB.
TGoodsGroupRecord Group(std::string_view name, std::string_view ext) {
  TGoodsGroupRecord group = ZeroRecord<TGoodsGroupRecord>();
  group.Name = name;
  group.ArticleFileExt = ext;
  return group;
}

// Number and text carry n, so a test can tell which article it got. The dealer price and the other
// description lines stay empty.
TArticleRecord Article(int n) {
  TArticleRecord article = ZeroRecord<TArticleRecord>();
  article.Number = "A-" + std::to_string(n);
  article.Description[0] = "Artikel " + std::to_string(n);
  article.Price = "2.50";
  return article;
}

class OrderSessionTest : public testing::CallerTest {
 protected:
  // The files come first because InitOrderSession ends the program when it finds no supplier or no
  // goods.
  void SetUp() override {
    CallerTest::SetUp();
    // Records lie back to back without separators, and their order in the file is the number a
    // caller types: Eins is 1, Zwei is 2.
    Write("ANBIETER.TVL", RecordToBytes(Supplier("Eins", "EIN")) +
                              RecordToBytes(Supplier("Zwei", "ZWE")));
    Write("EIN.WAR", RecordToBytes(Group("Kabel", "KAB")));
    Write("ZWE.WAR", RecordToBytes(Group("Platinen", "PLA")));
    std::string articles;
    // Forty-five articles are more than the list window can reach, which the window test relies
    // on.
    for (int n = 1; n <= 45; ++n)
      articles += RecordToBytes(Article(n));
    Write("EIN.KAB", articles);
    // The session outlives a single test, so whatever an earlier one set in it, such as Offline,
    // is dropped before the new start.
    OrderSession() = TOrderSession{};
    TCallFlags flags{};
    flags.MayOrder = 1;
    StartOrderSession("001", flags, false);
    CallState().User.RealName = "Anna Apfel";
    InitOrderSession();
  }

  void Write(std::string_view name, std::string_view bytes) {
    tree_.WriteFile(std::string(kDir) + std::string(name), bytes);
  }
  std::string Read(std::string_view name) {
    return tree_.ReadFile(std::string(kDir) + std::string(name));
  }

  // A single line at 2.50 each, so a quantity of 2 makes an order value of 5.00.
  std::vector<TOrderLine> OrderOf(int quantity) {
    TOrderLine line = ZeroRecord<TOrderLine>();
    line.ArticleNumber = "A-1";
    line.Description = "Artikel 1";
    line.Quantity = static_cast<uint16_t>(quantity);
    line.UnitPrice = 2.5;
    return {line};
  }
};

// Zero, an empty line and letters all end with the first supplier. 99 lies beyond the two
// suppliers and is asked again, which is why that case types a second answer.
TEST_F(OrderSessionTest, TheSupplierChoiceReadsWhatTheCallerTyped) {
  struct Case {
    std::vector<std::string> Typed;
    std::string Chosen;
  } cases[] = {
      {{"0\r"}, "Eins"},         {{"\r"}, "Eins"},  {{"abc\r"}, "Eins"},
      {{"99\r", "2\r"}, "Zwei"}, {{"2\r"}, "Zwei"},
  };
  for (const Case& c : cases) {
    for (const std::string& typed : c.Typed)
      CallerSends(typed);
    ChooseSupplier();
    EXPECT_EQ(OrderSession().Supplier->Name.Get(), c.Chosen) << c.Typed[0];
    // Shows that every queued key was used; a key left over would also be read as the answer of
    // the next case.
    EXPECT_TRUE(ScriptDone());
  }
}

// A goods group belongs to the .WAR file of its supplier, so a new supplier must replace the group
// as well.
TEST_F(OrderSessionTest, AnotherSupplierBringsItsOwnGoodsGroup) {
  EXPECT_EQ(OrderSession().Group->Name.Get(), "Kabel");
  CallerSends("2\r");
  ChooseSupplier();
  EXPECT_EQ(OrderSession().Group->Name.Get(), "Platinen");
}

// ART.001 takes all 45 articles, while the window stops at the thirtieth line; the two halves of
// the test check both limits.
TEST_F(OrderSessionTest, TheListWindowHoldsThirtyOfFortyFiveArticles) {
  // Down to the window's last row, one further (a new page), then Enter.
  std::string keys;
  for (int i = 0; i < 16; ++i)
    keys += "\x1b[B";
  CallerSends(keys);
  CallerSends("\x1b[B");
  CallerSends("\r");
  EXPECT_EQ(ListArticles(1), 18);
  std::vector<std::string> lines;
  std::string text = Read("ART.001");
  // Only text closed by CR LF counts as a line, so a count of 45 also proves that the last line is
  // terminated.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;
       text.erase(0, at + 2))
    lines.push_back(text.substr(0, at));
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[44], ArticleListLine(Article(45), false));
  // The bottom row of the last page ends at the thirtieth line.
  std::string down;
  for (int i = 0; i < 40; ++i)
    down += "\x1b[B";
  CallerSends(down);
  CallerSends("\r");
  EXPECT_EQ(ListArticles(1), 30);
}

// The cases share one order file, so the only quantity that is accepted has to come last; before
// it the file must stay without lines.
TEST_F(OrderSessionTest, OnlyRealQuantitiesBecomeOrderLines) {
  OrderSession().Article = Article(7);
  struct Case {
    const char* Typed;
    std::size_t Lines;
  } cases[] = {{"-5\r", 0}, {"0\r", 0}, {"abc\r", 0}, {"\r", 0}, {"4\r", 1}};
  for (const Case& c : cases) {
    CallerSends(c.Typed);
    // Only an accepted quantity leads to the question that "J" answers. Queued for a refused one,
    // the key would remain and fail the ScriptDone check.
    if (c.Lines != 0)
      CallerSends("J");
    AddOrderLine();
    EXPECT_EQ(ReadOrderLines().size(), c.Lines) << c.Typed;
    EXPECT_TRUE(ScriptDone()) << c.Typed;
  }
  EXPECT_EQ(ReadOrderLines()[0].Quantity.Get(), 4);
  EXPECT_EQ(ReadOrderLines()[0].ArticleNumber.Get(), "A-7");
}

// With a thousands point and a decimal comma the text is no number, so ArticlePrice returns
// nothing. The caller gets a message and no line is written, although the quantity is valid.
TEST_F(OrderSessionTest, AnUnreadablePriceIsNotOrdered) {
  TArticleRecord article = Article(1);
  article.Price = "1.234,50";
  OrderSession().Article = article;
  CallerSends("1\r");
  AddOrderLine();
  EXPECT_TRUE(ReadOrderLines().empty());
  EXPECT_NE(TakeSent().find("Preis ung"), std::string::npos);
}

TEST_F(OrderSessionTest, AnOrderThatCannotBePostedStays) {
  Write("BESTELL.001", RecordToBytes(OrderOf(2)[0]));
  // Without this directory the posting fails, and SendOrder has to keep the caller's lines for
  // another try.
  std::filesystem::remove_all(tree_.HostPath("C:\\TORVEL\\NET_TMP"));
  CallerSends("J");
  CallerSends("\r");
  EXPECT_FALSE(SendOrder());
  EXPECT_NE(TakeSent().find("konnte nicht abgeschickt werden"),
            std::string::npos);
  EXPECT_EQ(ReadOrderLines().size(), 1u);
  // The order text is only an intermediate file and must not remain after a failure either.
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BST.001"));
}

TEST_F(OrderSessionTest, OfflineTheOrderIsKeptAsAFile) {
  OrderSession().Offline = true;
  Write("EIN.ADR", "Hauptstr. 1\r\n99999 Stadt\r\n");
  // An older kept order already exists, so the new one must be written although the name is taken.
  Write("BESTELL.UNG", "alt");
  Write("BESTELL.001", RecordToBytes(OrderOf(2)[0]));
  CallerSends("J");
  CallerSends("\r");
  EXPECT_TRUE(SendOrder());
  const std::string kept = Read("BESTELL.UNG");
  // The blank line between the two address lines comes from BuildOrderText, which puts it before
  // the last seller line.
  EXPECT_NE(kept.find("An:\r\nEins\r\nHauptstr. 1\r\n\r\n99999 Stadt\r\n"),
            std::string::npos);
  EXPECT_NE(kept.find("Bestellwert:   5.00 DM"), std::string::npos);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BESTELL.001"));
  // Offline nothing may be queued for posting.
  EXPECT_TRUE(tree_.HostNames("C:\\TORVEL\\NET_TMP").empty());
}

// Two description lines name a text file, and only the later one, ZWEIT.TXT, may be shown.
TEST_F(OrderSessionTest, TheViewerPagesAndShowsTheLastInfoFile) {
  TArticleRecord first = Article(1);
  first.Description[1] = "#ERST.TXT";
  first.Description[3] = "#ZWEIT.TXT";
  // Replaces the 45 articles after the session was initialised, so the "2/2" below also shows that
  // the viewer works from the current file.
  Write("EIN.KAB", RecordToBytes(first) + RecordToBytes(Article(2)));
  Write("ZWEIT.TXT", "Datenblatt Nummer zwei\r\n");
  Write("ERST.TXT", "Datenblatt Nummer eins\r\n");
  // "V" is sent twice with only two articles, and the position must still end at 2.
  for (const char* key : {"Z", "W", "\r", "V", "V", "M"})
    CallerSends(key);
  ViewArticles();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("Datenblatt Nummer zwei"), std::string::npos);
  EXPECT_EQ(sent.find("Datenblatt Nummer eins"), std::string::npos);
  EXPECT_NE(sent.find("(siehe Text-Datei f"), std::string::npos);
  EXPECT_EQ(OrderSession().ArticleNumber, 2);
  EXPECT_EQ(Text(4, 69, 71), "2/2");
}

// Keys for the n-th entry of a menu whose bar starts on the first: n - 1 steps down, then Enter.
// Entry 6 takes five steps, entry 1 just Enter.
std::string PickKeys(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i)
    keys += "\x1b[B";
  return keys + "\r";
}

TEST_F(OrderSessionTest, DirectDebitAsksAndSavesTheBankData) {
  // The trailing blanks are deliberate: the number must still count as one, and it is trimmed by
  // the end of the test.
  CallState().User.CustomerNumber = "K-17   ";
  CallerSends(PickKeys(6));
  CallerSends("5\r");
  CallerSends("Sparkasse\r");
  CallerSends("123456\r");
  CallerSends("50010000\r");
  // Entry 9 leaves the menu, counted from the top again because the bar is back on the first entry
  // after the shipping dialogue.
  CallerSends(PickKeys(9));
  RunOrderMenu();
  EXPECT_EQ(OrderSession().Shipping, "Post & Bankeinzug");
  // Read from the stored user record, so the bank data must have been saved and not merely set in
  // the call state.
  const TUserRecord stored = StoredCaller();
  EXPECT_EQ(stored.BankName.Get(), "Sparkasse");
  EXPECT_EQ(stored.AccountNumber.Get(), "123456");
  EXPECT_EQ(stored.BankCode.Get(), "50010000");
  EXPECT_EQ(CallState().User.CustomerNumber.Get(), "K-17");
}

// Answer 5 does not count here, so the shipping is cash on delivery and no bank question follows;
// the next keys already belong to the menu.
TEST_F(OrderSessionTest, WithoutACustomerNumberDirectDebitIsNoChoice) {
  CallerSends(PickKeys(6));
  CallerSends("5\r");
  CallerSends(PickKeys(9));
  RunOrderMenu();
  EXPECT_EQ(OrderSession().Shipping, "Post Nachname");
  EXPECT_TRUE(StoredCaller().BankName.Empty());
}

TEST_F(OrderSessionTest, TheEditorScrollsLongOrdersAboveItsButtons) {
  std::string lines;
  for (int n = 1; n <= 20; ++n) {
    TOrderLine line = OrderOf(n)[0];
    line.ArticleNumber = "A-" + std::to_string(n);
    lines += RecordToBytes(line);
  }
  Write("BESTELL.001", lines);
  std::string down;
  for (int i = 0; i < 19; ++i)
    down += "\x1b[B";
  CallerSends(down);
  CallerSends("Z");
  EditOrder();
  EXPECT_EQ(Text(21, 1, 5), "A-20 ");
  EXPECT_EQ(Text(5, 1, 5), "A-4  ");
  EXPECT_EQ(Text(23, 4, 10), "L\x94schen");
  // The quantities 1 to 20 add up to 210, and 210 times 2.50 is 525.00; lines scrolled out of view
  // count too.
  EXPECT_EQ(Text(22, 53, 78), "Bestellwert:     525.00 DM");
}

// No key for leaving is queued: the editor must end by itself once the last line is gone, and the
// file is deleted rather than left empty.
TEST_F(OrderSessionTest, DeletingTheOnlyLineEndsTheEditor) {
  Write("BESTELL.001", RecordToBytes(OrderOf(1)[0]));
  CallerSends("L");
  EditOrder();
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\BESTELL.001"));
  EXPECT_TRUE(ScriptDone());
}

}  // namespace
}  // namespace torvel
