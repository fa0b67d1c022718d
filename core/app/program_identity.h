// How the running program is recognised from outside its own process: a second start and the
// setup program look for its character window by class and title. Both are needed, since
// other windows may well be titled "Pelimo" (an Explorer window showing the install folder,
// for one). Kept free of any window header so that setup can include it without linking the
// main window.
#pragma once

namespace pelimo {

inline constexpr const wchar_t* kMainWindowClass = L"TFormMain";
inline constexpr const wchar_t* kMainWindowTitle = L"Pelimo";

}  // namespace pelimo
