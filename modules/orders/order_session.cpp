/*
 * Runs a caller's order from choosing a supplier to sending it off. StartOrderSession has to run
 * before InitOrderSession, because the order file's name is built from the port. RunOrderMenu then
 * loops over the screens until the caller leaves. The screens share one session object holding the
 * chosen supplier, goods group, article, address and shipping, while the order lines themselves
 * live in a file that is read again when needed. AddOrderLine appends to that file, EditOrder
 * shortens it, and SendOrder turns it into a text that is posted as mail online or kept as a file
 * offline.
 */
#include "modules/orders/order_session.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/poll_settings.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "mail/text_file_packet.h"
#include "modules/orders/order_texts.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr uint8_t kEnterKey = 13;
// ShowFileListWindow stops reading here, so a line number coming back from the list window lies
// between 1 and 30.
constexpr int kListCapacity = 30;
// Fits the article list: a box over columns 1 to 80 leaves columns 2 to 79 inside its border,
// which is 78.
constexpr std::size_t kListWidth = 78;
// Rows of the order editor between the separator and the buttons.
constexpr int kEditorFirstRow = 5;
// Rows 5 to 21 give 17 order lines per page; DrawOrderEditorScreen paints the button bar on rows
// 22 to 24, so a larger value would overwrite it.
constexpr int kEditorLastRow = 21;

// 0xC4 is the horizontal line character of code page 437.
const std::string kRule78(78, '\xC4');

void WaitSeconds(int seconds) {
  SleepMilliseconds(int64_t{1000} * seconds);
}

// The port in the name keeps callers on different lines from sharing an order. The existence of
// this file is also how EditOrder and LeaveOrderMenu tell that something has been ordered.
std::string OrderFile() {
  return OrderLineFileName(OrderSession().Port);
}

// The finished order text on its way out. SendOrder creates it and either renames it or deletes it
// again.
std::string OrderTextFile() {
  return "BST." + OrderSession().Port;
}

// The goods groups of the current supplier; none, after the notice, when
// it has no goods.
std::vector<TGoodsGroupRecord> CurrentGoodsGroups();

// Read from disk at each call, so changes to the supplier file show up while a caller is in the
// menu.
std::vector<TSupplierRecord> Suppliers() {
  return ReadRecordsIfPresent<TSupplierRecord>(kSupplierFileName);
}

std::vector<TGoodsGroupRecord> GoodsGroups(const TSupplierRecord& supplier) {
  return ReadRecordsIfPresent<TGoodsGroupRecord>(GoodsGroupFileName(supplier));
}

// Callers only have to test for an empty result and return, since the notice has already been
// shown for two seconds. A result with entries also proves that a supplier is set, which
// BuildCatalogue relies on.
std::vector<TGoodsGroupRecord> CurrentGoodsGroups() {
  const TOrderSession& session = OrderSession();
  std::vector<TGoodsGroupRecord> groups;
  if (session.Supplier)
    groups = GoodsGroups(*session.Supplier);
  if (groups.empty()) {
    WriteText("Keine Waren gefunden !!");
    WaitSeconds(2);
  }
  return groups;
}

// Needs both a supplier and a group, as the file name is made from the two; without either the
// result is empty.
std::vector<TArticleRecord> Articles() {
  const TOrderSession& session = OrderSession();
  if (!session.Supplier || !session.Group)
    return {};
  return ReadRecordsIfPresent<TArticleRecord>(
      ArticleFileName(*session.Supplier, *session.Group));
}

// Empty without a supplier, so the screens can print it unchecked.
std::string SupplierName() {
  const TOrderSession& session = OrderSession();
  return session.Supplier ? session.Supplier->Name.Get() : std::string();
}

std::string GroupName() {
  const TOrderSession& session = OrderSession();
  return session.Group ? session.Group->Name.Get() : std::string();
}

// The installation drive's <drive>:\TORVEL\<dir>\<name>.
std::string TreeFile(std::string_view dir, std::string_view name) {
  return TreeDirectoryOf(CallState().Node, dir) + "\\" + std::string(name);
}

// The last description line that names an info file, without its '#'.
std::optional<std::string> InfoFileOf(const TArticleRecord& article) {
  // Stays unset when no line begins with '#'; ShowArticle and ShowInfoFile take that as "no
  // further information".
  std::optional<std::string> name;
  for (const auto& line : article.Description)
    if (!line.Empty() && line.Chars[0] == '#')
      name = line.Get().substr(1);
  return name;
}

// The numbered two-column pick list of ChooseSupplier and
// ChooseGoodsGroup: the 0-based choice.
std::size_t ChooseFromNames(const std::vector<std::string>& names,
                            std::string_view prompt) {
  // Repeats until the number fits the list, so names must not be empty: with no entries no number
  // would ever fit. Both callers check this first.
  for (;;) {
    ClearScreenWithStatusLine();
    NewLine();
    for (std::size_t i = 0; i < names.size(); ++i) {
      SetForeground(kWhite);
      WriteText("[" + PadLeft(LongintToText(static_cast<int64_t>(i + 1)), 3) +
                "] ");
      SetForeground(kGreen);
      WriteText(PadRight(names[i], 33));
      // Odd indexes stand in the right-hand column and end the row.
      if (i % 2 == 1)
        NewLine();
    }
    // Leaves one blank line before the prompt in both cases. After an even count the last row is
    // already ended, so one line feed is enough; after an odd count the first one only ends the
    // half-filled row.
    NewLine();
    if (names.size() % 2 == 1)
      NewLine();
    SetForeground(kGrey);
    std::string answer = ReadCallerLine(prompt, {.MaxLength = 3});
    if (!IsAllDigits(answer)) {
      NewLine();
      WriteLine("Bitte eine Zahl eingeben !!");
      WaitSeconds(2);
      answer = "1";
    }
    // Empty input and 0 both mean the first entry. With 5 names, "" gives 1 and returns index 0,
    // "5" returns index 4, and "7" fails the size test, so the list is drawn again. Three digits
    // at most keep the number well inside an int.
    int number = answer.empty() ? 1 : TextToInteger(answer);
    if (number == 0)
      number = 1;
    if (static_cast<std::size_t>(number) <= names.size())
      return static_cast<std::size_t>(number - 1);
  }
}

void AskDeliveryAddress() {
  TOrderSession& session = OrderSession();
  ClearScreenWithStatusLine();
  SetForeground(kGreen);
  NewLine();
  WriteLine("Bitte geben Sie Ihre Lieferanschrift für die Bestellung an:"_cp);
  NewLine();
  SetForeground(kGrey);
  for (int i = 0; i < 3; ++i) {
    // A reference into the session, so each answer is stored at once, and the line held so far is
    // offered as the default.
    std::string& line = session.DeliveryAddress[static_cast<std::size_t>(i)];
    line = ReadCallerLine(LongintToText(i + 1) + ": ",
                          {.MaxLength = 50, .Default = line});
    NewLine();
  }
  NewLine();
  WriteText("Eingaben wurden gesichert... DANKE");
  WaitSeconds(3);
}

void AskShipping() {
  TOrderSession& session = OrderSession();
  // A reference to the record of the running call: bank data entered here are what SendOrder later
  // copies into the order text.
  TUserRecord& user = CallState().User;
  ClearScreenWithStatusLine();
  SetForeground(kGreen);
  NewLine();
  WriteLine("Bitte geben Sie Ihren Versandwunsch für die Bestellung an:"_cp);
  NewLine();
  // Blanks are stripped first, so that a number made only of spaces does not count as a customer
  // number.
  user.CustomerNumber = StripTrailingBlanks(user.CustomerNumber.Get());
  const bool customer = !user.CustomerNumber.Empty();
  // Callers with a customer number see six ways of shipping, others just the two with cash on
  // delivery. Those two keep the digits 1 and 3 in both lists, so an answer means the same for
  // everyone.
  if (customer) {
    WriteText(PadRight("~1| Post Nachname", 30) +
              PadRight("~2| Post Standard", 30));
    NewLine();
    WriteText(PadRight("~3| UPS  Nachname", 30) +
              PadRight("~4| UPS  Standard", 30));
    NewLine();
    WriteText(PadRight("~5| Post & Bankeinzug", 30) +
              PadRight("~6| UPS  & Bankeinzug", 30));
  } else {
    WriteText(PadRight("~1| Post Nachname", 30) +
              PadRight("~3| UPS  Nachname", 30));
  }
  NewLine();
  NewLine();
  const std::string answer = ReadCallerLine("Ihre Wahl: ", {.MaxLength = 1});
  // The customer flag goes along so that the choice can depend on it and not just on what was
  // displayed. An answer that yields no shipping leaves the previous choice in place.
  if (auto shipping = ShippingForAnswer(answer, customer))
    session.Shipping = *shipping;
  // Choices 5 and 6 are the direct debit ones, and only they need bank data.
  if (customer && (answer == "5" || answer == "6")) {
    NewLine();
    NewLine();
    user.BankName =
        ReadCallerLine("Bankanschrift: ", {.MaxLength = 50,
                                           .Default = user.BankName.Get(),
                                           .NewLineAfter = true});
    user.AccountNumber =
        ReadCallerLine("Konto-Nummer : ", {.MaxLength = 30,
                                           .Default = user.AccountNumber.Get(),
                                           .NewLineAfter = true});
    user.BankCode =
        ReadCallerLine("BLZ          : ", {.MaxLength = 30,
                                           .Default = user.BankCode.Get(),
                                           .NewLineAfter = true});
    // The stand-alone program has no user file: the bank data serve the
    // order text only.
    if (!session.Offline)
      SaveUserRecord(CallState().Node, user);
  }
  NewLine();
  NewLine();
  WriteText("Eingaben wurden gesichert... DANKE");
  WaitSeconds(3);
}

// Reached from the last menu item. Without an order file it returns silently, so a caller who
// ordered nothing is not asked anything.
void LeaveOrderMenu() {
  MoveCursor(1, 22);
  if (!FileExists(OrderFile()))
    return;
  // A no here short-circuits, so SendOrder is not started. After a yes it asks for its own
  // confirmation, and it removes the order file itself once the order has gone out.
  if (AskYesNo("Soll Ihre Bestellung wirklich abgeschickt werden ", false) &&
      SendOrder()) {
    WriteLine("*** Ihre Bestellung wurde abgesand !");
  } else if (FileExists(OrderFile())) {
    DeleteFileIfExists(OrderFile());
    WriteLine("*** Ihre Bestellung wurde verworfen !");
  }
  WaitSeconds(2);
}

// Fills in the values only; the labels and the box must already be there from DrawArticleFrame.
// ViewArticles calls this before each key, so changing session.Article is enough to show another
// article.
void ShowArticle() {
  const TOrderSession& session = OrderSession();
  const TArticleRecord& article = session.Article;
  if (InfoFileOf(article)) {
    DrawTitleLabel(50, 17, "Weitere Infos");
  } else {
    // The previous article may have left its "Weitere Infos" label here. Blue blanks on rows 17
    // and 18 take it away, as the frame is not redrawn when paging.
    SetForeground(kBlue);
    SetBackground(kBlue);
    MoveCursor(50, 17);
    WriteText(std::string(17, ' '));
    MoveCursor(50, 18);
    WriteText(std::string(17, ' '));
  }
  SetForeground(kBrightRed);
  SetBackground(kBlue);
  MoveCursor(19, 4);
  // Padding overwrites the rest of a longer value from the article shown before.
  WriteText(PadRight(article.Number.Get(), 30));
  MoveCursor(19, 5);
  WriteText(PadRight(SupplierName(), 50));
  MoveCursor(19, 6);
  WriteText(PadRight(GroupName(), 50));
  MoveCursor(69, 4);
  WriteText(LongintToText(session.ArticleNumber) + "/" +
            LongintToText(session.ArticleCount));
  for (int i = 0; i < 5; ++i) {
    const auto& line = article.Description[static_cast<std::size_t>(i)];
    MoveCursor(19, 8 + i);
    if (!line.Empty() && line.Chars[0] == '#')
      WriteText("(siehe Text-Datei für weitere Infos)"_cp);
    else
      WriteText(PadRight(line.Get(), 50));
  }
  MoveCursor(19, 15);
  WriteText(
      PadRight(ArticlePriceText(article, session.DealerPrices) + " DM", 13));
}

void ShowInfoFile() {
  // Without an info file the key has no effect and the screen stays as it is.
  const std::optional<std::string> name = InfoFileOf(OrderSession().Article);
  if (!name)
    return;
  if (FileExists(*name)) {
    ShowFile(*name);
  } else {
    WriteLine("*** " + *name + " nicht gefunden !!!");
    Beep();
    WaitSeconds(2);
  }
  // Both the file display and the error message spoil the article screen; the frame is restored
  // here and ViewArticles fills in the values on its next round.
  DrawArticleFrame();
}

void RefuseOrdering() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kWhite);
  WriteLine("Sie haben dafür keine FREISCHALTUNG. Fragen Sie den Sysop...");
  NewLine();
  AskContinue(false);
}

void DrawListRows(const std::vector<std::string>& lines, int left, int top,
                  int right, int bottom, int first) {
  const auto width = static_cast<std::size_t>(right - left + 1);
  SetForeground(kGrey);
  SetBackground(kBlue);
  for (int row = top; row <= bottom; ++row) {
    const int index = first + (row - top);
    MoveCursor(left, row);
    std::string text;
    if (index >= 1 && index <= static_cast<int>(lines.size()))
      text = lines[static_cast<std::size_t>(index - 1)];
    WriteText(PadRight(text.substr(0, std::min(text.size(), width)), width));
  }
}

// The lines a list window shows.
std::vector<std::string>& ListLines() {
  // Shared by ShowFileListWindow, which fills it, and RunListWindow, which reads it; the window
  // must not be run before the list has been loaded.
  static std::vector<std::string> lines;
  return lines;
}

// Recolours a row by reading its characters back from the screen and writing them again, so it
// needs no list index. The row must already have been drawn. The text is collected completely
// before the cursor moves or a colour changes.
void RedrawListLine(int fromColumn, int row, int toColumn, TColourNumber fg,
                    TColourNumber bg) {
  std::string text;
  for (int x = fromColumn; x <= toColumn; ++x)
    text.push_back(static_cast<char>(GetScreenChar(x, row)));
  MoveCursor(fromColumn, row);
  SetForeground(fg);
  SetBackground(bg);
  WriteText(text);
}

// Replaces the whole content of the order file, which is how EditOrder removes a line.
void WriteOrderLines(const std::vector<TOrderLine>& lines) {
  LockedRecords<TOrderLine> file(OrderFile(), LockMode::kCreateWhenMissing,
                                 FilePermissions::kPrivate);
  file.Records() = lines;
  file.Replace();
}

void DrawCurrentOrderLine(const TOrderLine& line, int row) {
  MoveCursor(1, row);
  SetForeground(kWhite);
  SetBackground(kRed);
  WriteText(OrderLineText(line));
  // Back to black before clearing, so the red bar ends with the text and does not run to the
  // screen edge.
  SetBackground(kBlack);
  ClearToLineEnd();
}

// The tax shown is the part already contained in the sum, not an amount to be added to it.
void DrawOrderTotals(const std::vector<TOrderLine>& lines) {
  const double sum = OrderSum(lines);
  SetForeground(kWhite);
  SetBackground(kBlue);
  MoveCursor(53, 22);
  WriteText("Bestellwert: " + PadLeft(FormatMoney(sum) + " DM", 13));
  MoveCursor(53, 23);
  WriteText("enth. Mwst : " +
            PadLeft(FormatMoney(ContainedTax(sum)) + " DM", 13));
  SetBackground(kBlack);
}

// Draws the 17 rows from index top on. Rows without an order line are cleared too, or lines of an
// earlier, fuller page would remain.
void DrawOrderPage(const std::vector<TOrderLine>& lines, std::size_t top) {
  SetForeground(kGrey);
  SetBackground(kBlack);
  for (int row = kEditorFirstRow; row <= kEditorLastRow; ++row) {
    const std::size_t index =
        top + static_cast<std::size_t>(row - kEditorFirstRow);
    MoveCursor(1, row);
    if (index < lines.size())
      WriteText(OrderLineText(lines[index]));
    ClearToLineEnd();
  }
}

// The seller on the offline order text: the supplier's name, and the two
// lines of its address file <code>.ADR when the catalogue brings one.
std::vector<std::string> SellerLines() {
  // The result has three entries in every case: a missing or short address file leaves the later
  // ones empty, and further lines in it are ignored.
  std::vector<std::string> seller{SupplierName(), "", ""};
  const TOrderSession& session = OrderSession();
  if (!session.Supplier)
    return seller;
  if (auto address = ReadTextLines(session.Supplier->FileCode.Get() + ".ADR"))
    for (std::size_t i = 0; i < 2 && i < address->size(); ++i)
      seller[i + 1] = (*address)[i];
  return seller;
}

// Tells SendOrder whether the text was handed over as a mail packet. An empty result from the
// packet writer and a RunTimeError both count as failure; other exceptions pass through.
bool PostOrderText(const std::string& textFile) {
  const TOrderSession& session = OrderSession();
  const TUserRecord& user = CallState().User;
  const std::string recipient = OrderRecipient(
      session.Supplier ? session.Supplier->MailAddress.Get() : std::string(),
      session.OwnNode);
  const std::string subject = "BST: " + user.UserName.Get() + " vom " +
                              GetDateText() + "/" + GetTimeText(false);
  try {
    return !WriteTextFilePacket(CallState().Node, textFile, recipient, subject,
                                "SYSTEM@" + session.OwnNode)
                .empty();
  } catch (const RunTimeError& error) {
    // No packet: the order stays, the caller hears that it did not go.
    WriteLocalLine(error.what());
    return false;
  }
}

}  // namespace

// The one session of the program, created at first use.
TOrderSession& OrderSession() {
  static TOrderSession session;
  return session;
}

// Stores what the start of the program determines. The flags arrive as numbers, and anything but 0
// counts as set. The node name is only looked up online, since only then is mail sent.
void StartOrderSession(std::string_view port, const TCallFlags& flags,
                       bool offline) {
  TOrderSession& session = OrderSession();
  session.Port = std::string(port);
  session.Offline = offline;
  session.DealerPrices = flags.DealerPrices != 0;
  session.MayOrder = flags.MayOrder != 0;
  session.ZmodemFileSwitch = flags.ZmodemFileSwitch != 0;
  if (!offline && FileExists("POLL.TVL"))
    session.OwnNode = ReadFirstRecord<TPollSettings>("POLL.TVL").OwnNode.Get();
}

std::vector<TOrderLine> ReadOrderLines() {
  return ReadRecordsIfPresent<TOrderLine>(OrderFile());
}

// Sets the defaults for a new order. When it returns, a supplier and a goods group are set; if the
// supplier list is empty or the first supplier has no groups, the program ends here with exit code
// 0 after a message.
void InitOrderSession() {
  TOrderSession& session = OrderSession();
  const TUserRecord& user = CallState().User;
  session.DeliveryAddress = {user.RealName.Get(), user.Street.Get(),
                             user.Town.Get()};
  // The first shipping choice, open to callers with and without a customer number.
  session.Shipping = "Post Nachname";
  // An order left over from an earlier session on the same port must not become part of this one.
  DeleteFileIfExists(OrderFile());
  const std::vector<TSupplierRecord> suppliers = Suppliers();
  if (suppliers.empty()) {
    WriteLine("Keine ANBIETER vorhanden... Programm wird beendet !!");
    WaitSeconds(2);
    Halt(0);
  }
  session.Supplier = suppliers.front();
  const std::vector<TGoodsGroupRecord> groups = GoodsGroups(suppliers.front());
  if (groups.empty()) {
    WriteLocalLine("KEINE WAREN VORHANDEN !!");
    // A caller on the line is told too, not just dropped.
    if (!IsLocalCall())
      WriteLine("KEINE WAREN VORHANDEN !!");
    WaitSeconds(2);
    Halt(0);
  }
  session.Group = groups.front();
}

void ShowOrderHeader() {
  const TOrderSession& session = OrderSession();
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kGreen);
  MoveCursor(1, 3);
  WriteText("Anbieter.........: ");
  MoveCursor(1, 4);
  WriteText("Warengruppe......: ");
  MoveCursor(1, 5);
  WriteText("Versandart.......: ");
  MoveCursor(1, 6);
  WriteText("Lieferanschrift..: ");
  MoveCursor(45, 5);
  WriteText("Kundennummer: \xE6" + CallState().User.CustomerNumber.Get());
  SetForeground(kYellow);
  MoveCursor(20, 3);
  WriteText(SupplierName());
  MoveCursor(20, 4);
  WriteText(GroupName());
  MoveCursor(20, 5);
  WriteText(session.Shipping);
  // The address takes rows 6 to 8, which leaves row 9 free above the menu that starts on row 10.
  for (int i = 0; i < 3; ++i) {
    MoveCursor(20, 6 + i);
    WriteText(session.DeliveryAddress[static_cast<std::size_t>(i)]);
  }
  NewLine();
  NewLine();
}

void RunOrderMenu() {
  const bool offline = OrderSession().Offline;
  // The order of these labels has to match the case numbers below, which count from 1. Items 7 and
  // 9 change their wording offline, and item 7 also does something different there.
  const std::vector<std::string> items = {
      "Anbieter auswählen"_cp,
      "Warengruppe auswählen"_cp,
      "Bestellung bearbeiten",
      "Artikel ansehen",
      "Lieferanschrift",
      "Versandart",
      offline ? "Liefer & Zahlungsbed." : "Katalog-Downloaden",
      "Geschäftsbedingungen"_cp,
      offline ? "Programm verlassen..." : "Zurück zur Mailbox"_cp};
  for (;;) {
    // Checked on every round, because the file can disappear while the menu is open. This way out
    // does not go through LeaveOrderMenu.
    if (!FileExists(std::string(kSupplierFileName))) {
      WriteLine("Keine Anbieter gefunden !!");
      AskContinue(false);
      return;
    }
    ShowOrderHeader();
    // An optional notice beside the menu, from column 30 and row 10 down; without the file the
    // space stays empty.
    if (auto notes = ReadTextLines("BESTELL.TXT")) {
      SetForeground(kBrightCyan);
      int row = 10;
      for (const std::string& line : *notes) {
        MoveCursor(30, row++);
        WriteText(line);
      }
    }
    switch (PickFromList(1, 10, items, 22)) {
      case 1:
        ChooseSupplier();
        break;
      case 2:
        ChooseGoodsGroup();
        break;
      case 3:
        EditOrder();
        break;
      case 4:
        ViewArticles();
        break;
      case 5:
        AskDeliveryAddress();
        break;
      case 6:
        AskShipping();
        break;
      case 7:
        if (offline)
          ShowFile("LIEFER.TXT");
        else
          BuildCatalogue();
        break;
      case 8:
        ClearScreenWithStatusLine();
        ShowTextFilePaged("AGB.TXT");
        NewLine();
        break;
      // Item 9 ends up here, as does any other value outside 1 to 8.
      default:
        LeaveOrderMenu();
        return;
    }
  }
}

void ChooseSupplier() {
  const std::vector<TSupplierRecord> suppliers = Suppliers();
  if (suppliers.empty()) {
    WriteText("Keine Anbieter gefunden !!");
    WaitSeconds(2);
    return;
  }
  std::vector<std::string> names;
  for (const TSupplierRecord& supplier : suppliers)
    names.push_back(supplier.Name.Get());
  const std::size_t chosen =
      ChooseFromNames(names, "Bitte wählen Sie einen Anbieter: "_cp);
  TOrderSession& session = OrderSession();
  // Compares the complete records, not just the names. Picking the same supplier again therefore
  // keeps the chosen goods group, while an entry that was edited in the meantime counts as another
  // supplier.
  const bool changed =
      !session.Supplier ||
      RecordToBytes(*session.Supplier) != RecordToBytes(suppliers[chosen]);
  session.Supplier = suppliers[chosen];
  // A goods group belongs to its supplier: another supplier starts with
  // its own first group, never with a file of the one before.
  if (changed) {
    const std::vector<TGoodsGroupRecord> groups =
        GoodsGroups(suppliers[chosen]);
    // A supplier without goods leaves no group set; Articles then returns nothing and the header
    // shows an empty name.
    session.Group = groups.empty()
                        ? std::nullopt
                        : std::optional<TGoodsGroupRecord>(groups.front());
  }
}

void ChooseGoodsGroup() {
  TOrderSession& session = OrderSession();
  const std::vector<TGoodsGroupRecord> groups = CurrentGoodsGroups();
  if (groups.empty())
    return;
  std::vector<std::string> names;
  for (const TGoodsGroupRecord& group : groups)
    names.push_back(group.Name.Get());
  // The names were collected in the order of groups, so the returned index fits both lists.
  session.Group =
      groups[ChooseFromNames(names, "Bitte wählen Sie eine Warengruppe: "_cp)];
}

// Draws the fixed parts of the article screen, which ShowArticle then fills. The initials of the
// button labels are the keys that ViewArticles accepts, so a label and its case must be changed
// together.
void DrawArticleFrame() {
  ClearScreenWithStatusLine();
  DrawBlockBox(1, 3, 80, 19, kBlue);
  SetForeground(kBrightGreen);
  SetBackground(kBlue);
  MoveCursor(4, 4);
  WriteText("Artikelnummer: ");
  MoveCursor(65, 4);
  WriteText("Nr: ");
  MoveCursor(4, 5);
  WriteText("Anbieter.....:");
  MoveCursor(4, 6);
  WriteText("Warengruppe..:");
  MoveCursor(4, 8);
  WriteText("Bezeichnung..:");
  MoveCursor(4, 15);
  WriteText(OrderSession().DealerPrices ? "Händlerpreis.:"_cp
                                        : "Preis........:");
  DrawTitleLabel(5, 17, "Vor");
  DrawTitleLabel(15, 17, "Zurück"_cp);
  DrawTitleLabel(27, 17, "Bestellen");
  DrawTitleLabel(40, 17, "Liste");
  DrawTitleLabel(72, 17, "Menü"_cp);
}

// Shows one article at a time. session.Article is a copy of the one on display, and ShowArticle,
// ShowInfoFile and AddOrderLine work on that copy, so it has to be set whenever ArticleNumber
// changes. ArticleNumber counts from 1, the vector from 0.
void ViewArticles() {
  TOrderSession& session = OrderSession();
  DrawArticleFrame();
  const std::vector<TArticleRecord> articles = Articles();
  if (articles.empty()) {
    // An empty article file is no more use than a missing one.
    ShowWaitBox(session.Supplier && session.Group
                    ? ArticleFileName(*session.Supplier, *session.Group)
                    : std::string("Keine Waren gefunden !!"));
    Beep();
    WaitSeconds(5);
    return;
  }
  session.ArticleCount = static_cast<int>(articles.size());
  session.ArticleNumber = 1;
  session.Article = articles.front();
  for (;;) {
    ShowArticle();
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    switch (key) {
      case 'B':
        if (session.MayOrder)
          AddOrderLine();
        else
          RefuseOrdering();
        // Ordering writes below the box and the refusal clears the screen, so the frame is drawn
        // anew after either.
        DrawArticleFrame();
        break;
      case 'L': {
        const int line = ListArticles(session.LastListLine);
        session.LastListLine = line;
        session.ArticleNumber = line;
        session.Article = articles[static_cast<std::size_t>(line - 1)];
        break;
      }
      case 'V':
        // The old number is already the index of the next article: at number 3, articles[3] is the
        // fourth, and the increment then makes the number 4. On the last article the key does
        // nothing.
        if (session.ArticleNumber < session.ArticleCount)
          session.Article =
              articles[static_cast<std::size_t>(session.ArticleNumber++)];
        break;
      case 'Z':
        if (session.ArticleNumber > 1) {
          // Counted down first, then turned into an index: from 4 the number becomes 3 and
          // articles[2] is shown.
          --session.ArticleNumber;
          session.Article =
              articles[static_cast<std::size_t>(session.ArticleNumber - 1)];
        }
        break;
      case 'W':
        ShowInfoFile();
        break;
      case 'M':
        return;
      default:
        break;
    }
  }
}

// Writes the articles of the current group to a text file, one line each in file order, and lets
// the caller pick from it. This one-to-one order is what allows ViewArticles to use the returned
// line as an article number.
int ListArticles(int startLine) {
  const TOrderSession& session = OrderSession();
  ClearScreenWithStatusLine();
  std::vector<std::string> lines;
  for (const TArticleRecord& article : Articles())
    lines.push_back(ArticleListLine(article, session.DealerPrices));
  // Named after the port, so that callers listing articles at the same time do not overwrite each
  // other's list.
  const std::string listFile = "ART." + session.Port;
  if (int error = WriteTextFileAtomic(listFile, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(listFile) + ": cannot write");
  const int chosen =
      ShowFileListWindow(listFile, 1, 3, 80, 20, kBlue, startLine);
  DrawArticleFrame();
  return chosen;
}

// Loads a text file into the shared list and runs the selection in a box. The coordinates include
// the border: 1, 3, 80, 20 leaves columns 2 to 79 and rows 4 to 19, that is 16 lines of 78
// characters. A file that cannot be read raises a runtime error.
int ShowFileListWindow(const std::string& fileName, int x1, int y1, int x2,
                       int y2, int background, int startLine) {
  auto read = ReadTextLines(fileName);
  if (!read)
    RaiseRunTimeError(read.Error(), Cp437ToUtf8(fileName) + ": cannot open");
  std::vector<std::string>& lines = ListLines();
  lines.clear();
  for (const std::string& line : *read) {
    if (static_cast<int>(lines.size()) == kListCapacity)
      break;
    lines.push_back(line.substr(0, std::min(line.size(), kListWidth)));
  }
  DrawBlockBox(x1, y1, x2, y2, static_cast<TColourNumber>(background));
  return RunListWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1, startLine);
}

// Lets the caller move a bar over the loaded lines and returns the chosen one, counted from 1. At
// each key the line current stands on screen row row, so the two must change together. An empty
// list returns 1 without waiting for a key.
int RunListWindow(int left, int top, int right, int bottom, int firstLine) {
  const std::vector<std::string>& lines = ListLines();
  const int count = static_cast<int>(lines.size());
  if (count == 0)
    return 1;
  // A start line outside the list is moved to its nearest end: 40 in a list of 30 becomes 30. The
  // page begins with that line, and earlier ones are reached by moving up.
  int current = std::clamp(firstLine, 1, count);
  int row = top;
  DrawListRows(lines, left, top, right, bottom, current);
  HighlightListLine(left, row, right);
  for (;;) {
    const uint8_t key = ReadPickKey();
    if (key == kEnterKey)
      return current;
    // 'H' and 'P' are the scan codes of the up and down arrow keys on a PC keyboard.
    if (key == 'H') {
      if (row > top) {
        UnhighlightListLine(left, row, right);
        --row;
        --current;
      } else if (current > 1) {
        // At the top row the window scrolls back by one line and the bar stays where it is.
        --current;
        DrawListRows(lines, left, top, right, bottom, current);
      } else {
        continue;
      }
      HighlightListLine(left, row, right);
    } else if (key == 'P' && current < count) {
      ++current;
      if (row < bottom) {
        UnhighlightListLine(left, row, right);
        ++row;
      } else {
        row = top;
        DrawListRows(lines, left, top, right, bottom, current);
      }
      HighlightListLine(left, row, right);
    }
  }
}

void HighlightListLine(int fromColumn, int row, int toColumn) {
  RedrawListLine(fromColumn, row, toColumn, kWhite, kRed);
}

// Uses the colours of DrawListRows, so a line the bar has left looks like the others again.
void UnhighlightListLine(int fromColumn, int row, int toColumn) {
  RedrawListLine(fromColumn, row, toColumn, kGrey, kBlue);
}

// Adds the displayed article to the order. Each check returns before the order file is touched, so
// a cancelled or refused entry changes nothing; ViewArticles restores the screen afterwards.
void AddOrderLine() {
  const TOrderSession& session = OrderSession();
  MoveCursor(1, 21);
  SetForeground(kGrey);
  SetBackground(kBlack);
  const std::string typed = ReadCallerLine(
      "Wieviel Stück wollen Sie von diesem Artikel bestellen: "_cp,
      {.MaxLength = 4});
  if (typed.empty())
    return;
  MoveCursor(1, 21);
  ClearToLineEnd();
  // Only a real count is ordered: no line of 0 pieces, no "-5" that the
  // unsigned field would turn into 65531.
  const std::optional<uint16_t> quantity = ParseOrderQuantity(typed);
  if (!quantity) {
    WriteText("Bitte eine Zahl eingeben !!");
    WaitSeconds(2);
    return;
  }
  // The price is checked before the confirmation, because a line without a usable price could not
  // be added up.
  const std::optional<double> price =
      ArticlePrice(session.Article, session.DealerPrices);
  if (!price) {
    WriteText("*** Preis ungültig, bitte dem Sysop melden !!"_cp);
    WaitSeconds(2);
    return;
  }
  if (!AskYesNo("Wollen Sie wirklich diesen Artikel bestellen ", false))
    return;
  // Number, first description line and price are copied into the order, so later changes to the
  // article file do not affect it. The record starts zeroed because it is written to disk as it
  // is.
  TOrderLine line = ZeroRecord<TOrderLine>();
  line.ArticleNumber = session.Article.Number.Get();
  line.Description = session.Article.Description[0].Get();
  line.Quantity = *quantity;
  line.UnitPrice = *price;
  // The first article creates the file. Ordering the same article twice gives two lines;
  // quantities are not merged.
  LockedRecords<TOrderLine> file(OrderFile(), LockMode::kCreateWhenMissing,
                                 FilePermissions::kPrivate);
  file.Records().push_back(line);
  file.Replace();
}

// Draws the heading, the rule and the blue button bar, but no order lines. L, A and Z, the
// initials of the buttons, are the keys EditOrder reads.
void DrawOrderEditorScreen() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kYellow);
  WriteLine(OrderTableHeading());
  SetForeground(kGreen);
  WriteLine(kRule78);
  SetBackground(kBlue);
  for (int row = 22; row <= 24; ++row) {
    MoveCursor(1, row);
    ClearToLineEnd();
  }
  DrawTitleLabel(3, 23, "Löschen"_cp);
  DrawTitleLabel(17, 23, "Absenden");
  DrawTitleLabel(31, 23, "Zurück"_cp);
  SetBackground(kBlack);
  MoveCursor(1, kEditorFirstRow);
}

// The counterpart of DrawCurrentOrderLine: it puts a row back into normal colours when the bar
// moves on.
void DrawOrderLine(const TOrderLine& line, int row) {
  MoveCursor(1, row);
  SetForeground(kGrey);
  SetBackground(kBlack);
  WriteText(OrderLineText(line));
  ClearToLineEnd();
}

void EditOrder() {
  if (!FileExists(OrderFile())) {
    ClearScreenWithStatusLine();
    NewLine();
    WriteLine("*** Es wurden noch keine Artikel bestellt ***");
    NewLine();
    AskContinue(false);
    return;
  }
  // Each round reads the order afresh and starts at its first line. Deleting and sending both come
  // back here, and an order without lines ends the editor.
  for (;;) {
    std::vector<TOrderLine> lines = ReadOrderLines();
    if (lines.empty())
      return;
    DrawOrderEditorScreen();
    std::size_t top = 0;
    std::size_t current = 0;
    // 21 - 5 + 1 = 17 rows.
    constexpr std::size_t kRows = kEditorLastRow - kEditorFirstRow + 1;
    DrawOrderPage(lines, top);
    DrawOrderTotals(lines);
    bool reload = false;
    while (!reload) {
      // Holds because current stays between top and top + 16 and below lines.size(); the key
      // branches below keep it so.
      const int row = kEditorFirstRow + static_cast<int>(current - top);
      DrawCurrentOrderLine(lines[current], row);
      const uint8_t key = UpperCaseCallerChar(ReadPickKey());
      if (key == 'Z')
        return;
      if (key == 'A') {
        // The result is not needed: after a successful send the order file is gone, so the next
        // round finds no lines and returns; otherwise the order is shown again.
        SendOrder();
        reload = true;
      } else if (key == 'L') {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(current));
        // An order without lines is deleted rather than written empty, since the existence of the
        // file stands for an existing order.
        if (lines.empty())
          DeleteFileIfExists(OrderFile());
        else
          WriteOrderLines(lines);
        reload = true;
      } else if (key == 'P' && current + 1 < lines.size()) {
        DrawOrderLine(lines[current], row);
        ++current;
        // The list scrolls inside its rows instead of running into the
        // buttons.
        if (current - top >= kRows) {
          ++top;
          DrawOrderPage(lines, top);
        }
      } else if (key == 'H' && current > 0) {
        DrawOrderLine(lines[current], row);
        --current;
        if (current < top) {
          top = current;
          DrawOrderPage(lines, top);
        }
      }
    }
  }
}

// Returns true once the order has been posted or saved. If the caller declines or the mail cannot
// be written, it returns false and leaves the order file alone; errors in writing the text file
// are raised instead.
bool SendOrder() {
  TOrderSession& session = OrderSession();
  ClearScreenWithStatusLine();
  NewLine();
  if (!AskYesNo("Bestellung wirklich abschicken ", false)) {
    WriteLine("*** Bestellung wurde verworfen !!");
    WaitSeconds(2);
    return false;
  }
  OrderTextInput input;
  // The input gets its own copy of the user record, including bank data entered in AskShipping.
  input.User = CallState().User;
  input.DeliveryAddress = session.DeliveryAddress;
  input.Shipping = session.Shipping;
  if (session.Offline)
    input.Seller = SellerLines();
  input.Date = GetDateText();
  input.Time = GetTimeText(false);
  input.Lines = ReadOrderLines();
  const std::string textFile = OrderTextFile();
  // The order text holds the caller's bank data: not for every reader.
  if (int error = WriteTextFileAtomic(textFile, BuildOrderText(input),
                                      FilePermissions::kPrivate);
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(textFile) + ": cannot write");
  if (session.Offline) {
    // An earlier order of this name is removed first, because a DOS rename does not replace an
    // existing file.
    DeleteFileIfExists("BESTELL.UNG");
    if (int error = RenameDosFile(textFile, "BESTELL.UNG"); error != kDosOk)
      RaiseRunTimeError(error, "BESTELL.UNG: cannot write");
  } else if (!PostOrderText(textFile)) {
    DeleteFileIfExists(textFile);
    WriteLine("*** Bestellung konnte nicht abgeschickt werden !!");
    AskContinue(false);
    return false;
  } else {
    // The text is no longer needed once the packet is written, and it should not lie around with
    // the bank data in it.
    DeleteFileIfExists(textFile);
  }
  WriteLine(
      "*** Erfolgreich abgeschickt. Vielen Dank für Ihre Bestellung !!"_cp);
  // Only now, after the text has been handed over, are the order lines deleted; a failure further
  // up leaves them for another attempt.
  DeleteFileIfExists(OrderFile());
  if (session.Offline) {
    WriteLocalLine(
        "Die Bestellung wurde in der Datei: BESTELL.UNG gespeichert.");
    WriteLocalLine("Bitte senden Sie diese Bestellung an den Anbieter: " +
                   SupplierName());
  }
  AskContinue(false);
  return true;
}

// Writes the current supplier's whole catalogue, with all goods groups and the prices this caller
// may see, and sends it by ZMODEM.
void BuildCatalogue() {
  const TOrderSession& session = OrderSession();
  ClearScreenWithStatusLine();
  NewLine();
  WriteText("Erstelle KATALOG des Anbieters: " + SupplierName() + "...");
  const std::vector<TGoodsGroupRecord> groups = CurrentGoodsGroups();
  if (groups.empty())
    return;
  std::vector<std::string> text;
  // Without the advertisement the catalogue is still worth sending.
  if (auto advert = ReadTextLines(TreeFile("PROGRAMM", "WERBUNG.!!!")))
    text = std::move(*advert);
  std::vector<CatalogueGroup> catalogue;
  for (const TGoodsGroupRecord& group : groups) {
    CatalogueGroup entry;
    entry.Group = group;
    // *session.Supplier may be used here because CurrentGoodsGroups returns groups only when a
    // supplier is set.
    entry.Articles = ReadRecordsIfPresent<TArticleRecord>(
        ArticleFileName(*session.Supplier, group));
    catalogue.push_back(std::move(entry));
  }
  // The lines come from a temporary that lasts as long as the loop, so they can be moved out of it
  // instead of copied.
  for (std::string& line :
       BuildCatalogueText(*session.Supplier, catalogue, session.DealerPrices,
                          GetDateText(), GetTimeText(false)))
    text.push_back(std::move(line));
  // Replaced whole, so that a download running on another node keeps the
  // file it started with.
  if (int error = WriteTextFileAtomic("KATALOG.TXT", text); error != kDosOk)
    RaiseRunTimeError(error, "KATALOG.TXT: cannot write");
  // Opens a ZMODEM hex header, by which a terminal program can recognise the coming transfer. The
  // literal is split because B, 0 and 0 are hex digits too and would otherwise be taken as part of
  // the \x18 escape.
  WriteText(
      "**\x18"
      "B00");
  // For COM number 2 the arguments are "-f -c2 sz KATALOG.TXT" with the switch set and "-c2 sz
  // KATALOG.TXT" without it. The number must follow "-c" directly, without a blank.
  RunProgram(TreeFile("PROTOS", "ZM.EXE"),
             std::string(session.ZmodemFileSwitch ? "-f -c" : "-c") +
                 LongintToText(CallState().Node.ComNumber) + " sz KATALOG.TXT");
}

}  // namespace torvel
