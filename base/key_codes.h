// The local keyboard as one byte per key: ordinary characters as they are,
// the extended keys as the codes 157..250 that callers compare with fixed
// numbers, and ESC as 164, so no key yields 27.
#pragma once

#include <cstdint>

namespace torvel {

struct KeyCodeEntry {
  uint8_t Scan;
  uint8_t Code;
};

// Extended scan code -> key code.
inline constexpr KeyCodeEntry KeyCodeTable[] = {
    // F1 .. F10
    {59, 250},
    {60, 249},
    {61, 248},
    {62, 247},
    {63, 246},
    {64, 245},
    {65, 244},
    {66, 243},
    {67, 242},
    {68, 241},
    // Shift-F1 .. Shift-F10
    {84, 240},
    {85, 239},
    {86, 238},
    {87, 237},
    {88, 236},
    {89, 235},
    {90, 234},
    {91, 233},
    {92, 232},
    {93, 231},
    // Ctrl-F1 .. Ctrl-F5, then Ctrl-F6 .. Ctrl-F10 (no key gives 225)
    {94, 230},
    {95, 229},
    {96, 228},
    {97, 227},
    {98, 226},
    {99, 224},
    {100, 223},
    {101, 222},
    {102, 221},
    {103, 220},
    // Alt-F1 .. Alt-F10
    {104, 219},
    {105, 218},
    {106, 217},
    {107, 216},
    {108, 215},
    {109, 214},
    {110, 213},
    {111, 212},
    {112, 211},
    {113, 210},
    // Alt-Q W E R T Y U I O P
    {16, 209},
    {17, 208},
    {18, 207},
    {19, 206},
    {20, 205},
    {21, 204},
    {22, 203},
    {23, 202},
    {24, 201},
    {25, 200},
    // Alt-A S D F G H J K L
    {30, 199},
    {31, 198},
    {32, 197},
    {33, 196},
    {34, 195},
    {35, 194},
    {36, 193},
    {37, 192},
    {38, 191},
    // Alt-Z X C V B N M
    {44, 190},
    {45, 189},
    {46, 188},
    {47, 187},
    {48, 186},
    {49, 185},
    {50, 184},
    // Alt-1 .. Alt-9, Alt-0
    {120, 183},
    {121, 182},
    {122, 181},
    {123, 180},
    {124, 179},
    {125, 178},
    {126, 177},
    {127, 176},
    {128, 175},
    {129, 174},
    {71, 173},   // Home
    {73, 172},   // PgUp
    {79, 171},   // End
    {81, 170},   // PgDn
    {115, 169},  // Ctrl-Left
    {116, 168},  // Ctrl-Right
    {117, 167},  // Ctrl-End
    {118, 166},  // Ctrl-PgDn
    {114, 165},  // Ctrl-PrtSc
    {82, 163},   // Ins
    {83, 162},   // Del
    {72, 161},   // Up
    {80, 160},   // Down
    {77, 159},   // Right
    {75, 158},   // Left
    {119, 157},  // Ctrl-Home
};

// What ESC (the character 27) becomes.
inline constexpr uint8_t kEscapeKeyCode = 164;

// The key code of an extended scan code; 0 for any scan code not in the
// table.
uint8_t MapExtendedKey(uint8_t scan);

// Waits for a key: a character other than 0 as it is (27 as 164); for 0
// the scan code that follows, through MapExtendedKey.
uint8_t ReadKeyCode();

}  // namespace torvel
