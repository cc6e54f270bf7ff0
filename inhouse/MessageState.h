#pragma once
// The player's answer to a native popup, as the dialog bridge reports it (only OK and Cancel occur).

enum class MessageState : int { OK = 0, YES = 1, Cancel = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };
