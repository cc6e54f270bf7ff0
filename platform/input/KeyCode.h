#pragma once
// Keyboard keys by code, and their names for scenario files and logs ("Escape", "Space", "A",
// "Alpha1", "UpArrow"; matched without regard to case).
//
//   if (qel::Input::GetKeyDown(qel::KeyCode::Escape)) back();
//   std::optional<qel::KeyCode> k = qel::keyCodeFromName("space");

#include <optional>
#include <string_view>

namespace qel {

enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // not a key
};

std::optional<KeyCode> keyCodeFromName(std::string_view name);
std::string_view keyCodeName(KeyCode key);

}  // namespace qel
