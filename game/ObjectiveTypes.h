#pragma once
// The kind of an objective; only Kill has behaviour of its own (a count of targets).

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };
