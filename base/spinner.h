// The rotating mark that long jobs (the network programs, the
// reorganisation) turn while they work.
#pragma once

namespace torvel {

// `DrawSpinner`: the character of `phase` (0 to 6: '-', '\', '|', '/', '-',
// '|', '/') at column, row of the text window; the phase then advances,
// after 6 back to 0.
void DrawSpinner(int& phase, int column, int row);

}  // namespace torvel
