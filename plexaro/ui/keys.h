#pragma once

namespace plexaro {

// Windows virtual-key codes of the keys the main window and its dialogs act on. Letters are
// their capitals ('A' to 'Z'), whatever the shift state.
namespace vk {
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPrior = 33;  // Page Up
inline constexpr int kNext = 34;   // Page Down
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kDelete = 46;
inline constexpr int kAdd = 107;
inline constexpr int kSubtract = 109;
inline constexpr int kOemPlus = 187;
inline constexpr int kOemMinus = 189;
}  // namespace vk

}  // namespace plexaro
