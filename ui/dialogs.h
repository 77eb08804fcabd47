// Dialogs and their controls: buttons, labels, static texts, input lines,
// check boxes and radio buttons.  A dialog's data record is the data of
// its controls one after the other in insertion order, each in the form of
// a record field: an input line of MaxLen characters is a string[MaxLen]
// (MaxLen + 1 bytes), a check-box or radio-button group a 16-bit word, a
// list box its 32-bit selection.  So a dialog whose controls are inserted
// in field order exchanges the file record itself.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/text/record_fields.h"
#include "ui/views.h"
#include "ui/window.h"

namespace torvel {

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string title);

  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;

  // The framework ends a modal dialog on OK, Cancel, Yes and No only.  Set,
  // the command of any of the dialog's own buttons ends it too, except
  // help, which shows its topic and leaves the dialog open.
  bool EndsOnAnyButton = false;

  // The data record as a typed record: the dialog's data must have the
  // record's size (false and nothing copied otherwise).
  template <typename Record>
  bool GetRecord(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (DataSize() != sizeof(Record))
      return false;
    GetData(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&record),
                               sizeof(Record)));
    return true;
  }
  template <typename Record>
  bool SetRecord(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (DataSize() != sizeof(Record))
      return false;
    SetData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&record),
                                     sizeof(Record)));
    return true;
  }
};

enum ButtonFlag : uint8_t {
  bfNormal = 0x00,
  bfDefault = 0x01,
  bfLeftJust = 0x02,
  bfBroadcast = 0x04,
};

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string title, uint16_t command,
          uint8_t flags);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  // Issues the command: put into the event queue with the button as its
  // sender (or broadcast to the owner with bfBroadcast).
  virtual void Press();
  void MakeDefault(bool enable);

  std::string Title;
  uint16_t Command;
  uint8_t Flags;
  bool AmDefault;
};

// The lines of a static text wrapped to `width`, each with whether it is
// centred (see TStaticText).
struct TWrappedLine {
  std::string Text;
  bool Centred = false;
};
std::vector<TWrappedLine> WrapStaticText(std::string_view text, int width);

// Text in a window: words wrap at the view's width; a character 3 at the
// start of a line centres it and what wraps from it, a CR (with an
// optional LF) breaks the line.
class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text);
  void Draw() override;
  virtual std::string GetText() const { return Text; }

  std::string Text;

 protected:
  uint8_t TextColour() const;
};

// The name of a control; its hot key focuses the linked view, and it is
// lit while that view has the focus.
class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string text, TView* link);
  void Draw() override;
  void HandleEvent(TEvent& event) override;

  TView* Link;
  bool Light = false;
};

// Checks the text of an input line while it is typed and when the dialog
// ends.
class TValidator {
 public:
  virtual ~TValidator() = default;
  // May change the text; false refuses the key that made it.
  virtual bool IsValidInput(std::string& text, bool suppressFill);
  virtual bool IsValid(const std::string& text);
  virtual void Error();
  bool Validate(const std::string& text);
};

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int maxLen);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  bool Valid(uint16_t command) override;

  // string[MaxLen]: a length byte and MaxLen characters.  A field that was
  // not changed is given back with every byte it came with.
  std::size_t DataSize() const override;
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;

  void SelectAll(bool enable);
  void SetValidator(std::unique_ptr<TValidator> validator);
  TValidator* Validator() const { return validator_.get(); }

  std::string Data;  // CP437
  int MaxLen;
  int CurPos = 0;
  int FirstPos = 0;
  int SelStart = 0;
  int SelEnd = 0;
  // Shows '*' for every character (passwords).
  bool Masked = false;

 private:
  bool CanScroll(int delta) const;
  void AdjustFirstPos();
  void DeleteSelection();
  bool InsertChar(uint8_t c);
  bool ApplyValidator(const std::string& before);

  std::unique_ptr<TValidator> validator_;
  std::string original_;      // the bytes SetData gave
  std::string originalText_;  // the text they held
};

// Items in columns: as many rows as the view is high, the next column
// behind the widest item of the one before.
class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> strings);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;

  std::size_t DataSize() const override { return 2; }
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;

  virtual bool Mark(int item) const = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int item);

  uint16_t Value = 0;
  int Sel = 0;
  std::vector<std::string> Strings;

 protected:
  // The box characters: " [ ] " or " ( ) " and the mark shown inside.
  virtual std::string_view Icon() const = 0;
  virtual uint8_t MarkChar() const = 0;

 private:
  int Column(int item) const;
  int Row(int item) const;
  int ItemCount() const { return static_cast<int>(Strings.size()); }
  void MoveSelection(int to);
};

// Bit i of the value is box i; a group of n boxes holds n bits.
class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void SetData(std::span<const uint8_t> record) override;

 protected:
  std::string_view Icon() const override { return " [ ] "; }
  uint8_t MarkChar() const override { return 'X'; }
};

// The value is the index of the chosen button.
class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
  void SetData(std::span<const uint8_t> record) override;

 protected:
  std::string_view Icon() const override { return " ( ) "; }
  uint8_t MarkChar() const override { return 0x07; }
};

}  // namespace torvel
