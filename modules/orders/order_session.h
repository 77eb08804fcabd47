// The order system for a caller: the order menu, the pick lists of
// suppliers and goods groups, the article viewer with its list window,
// the order lines, the order editor, sending the order and the catalogue
// download.  The caller's record, the line and the node are those of the
// call state; the catalogue files lie in the current directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handover.h"
#include "modules/orders/order_records.h"

namespace torvel {

struct TOrderSession {
  std::string Port = "001";
  // The stand-alone order program of one customer: local screen only,
  // the order is kept as BESTELL.UNG instead of being posted.
  bool Offline = false;
  bool DealerPrices = false;      // call byte 4
  bool MayOrder = false;          // call byte 5
  bool ZmodemFileSwitch = false;  // call byte 6: "-f" for the sender
  std::string OwnNode;            // the box's node name (POLL.TVL)

  std::optional<TSupplierRecord> Supplier;
  std::optional<TGoodsGroupRecord> Group;
  TArticleRecord Article = ZeroRecord<TArticleRecord>();
  int ArticleNumber = 0;  // 1-based, 0: none
  int ArticleCount = 0;
  std::vector<std::string> DeliveryAddress{"", "", ""};
  std::string Shipping;
  int LastListLine = 1;
};

TOrderSession& OrderSession();

// The session of one run: the node's port, the call's flags, and the own
// node name of the box (POLL.TVL of the current directory) that orders are
// sent from.
void StartOrderSession(std::string_view port, const TCallFlags& flags,
                       bool offline);

// Start values and the first supplier and goods group; ends the program
// (exit code 0) when there is no supplier or no goods.
void InitOrderSession();
// The order menu until the caller leaves it.
void RunOrderMenu();

void ShowOrderHeader();
void ChooseSupplier();
void ChooseGoodsGroup();
void ViewArticles();
void DrawArticleFrame();
int ListArticles(int startLine);
int ShowFileListWindow(const std::string& fileName, int x1, int y1, int x2,
                       int y2, int background, int startLine);
int RunListWindow(int left, int top, int right, int bottom, int firstLine);
void HighlightListLine(int fromColumn, int row, int toColumn);
void UnhighlightListLine(int fromColumn, int row, int toColumn);

void AddOrderLine();
void EditOrder();
void DrawOrderEditorScreen();
void DrawOrderLine(const TOrderLine& line, int row);
// True when the order went out (posted, or kept as BESTELL.UNG offline).
bool SendOrder();
void BuildCatalogue();

// The order lines of BESTELL.<port> (none when it is missing).
std::vector<TOrderLine> ReadOrderLines();

}  // namespace torvel
