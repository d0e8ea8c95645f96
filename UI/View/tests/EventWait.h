// Waiting in the event loop for a condition, without sleeping.
#pragma once

#include <functional>

// Processes events (blocking while there are none) until done() holds; false after timeoutMs.
bool waitForEvents(const std::function<bool()>& done, int timeoutMs = 5000);
