/*
 * Logs the exception of a task whose result nobody took, rethrowing it because a
 * std::exception_ptr gives no direct access to what it holds; a cancellation is only a debug
 * message.
 */
#include "engine/core/Task.h"

#include "engine/core/Cancelled.h"
#include "engine/core/Log.h"

namespace Engine::Internal {

void LogUnhandledTaskError(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled& e) {
        Log::Debug("An asynchronous task was cancelled: {}", e.what());
    } catch (const std::exception& e) {
        Log::Error("Unhandled exception in an asynchronous task: {}", e.what());
    } catch (...) {
        Log::Error("Unhandled unknown exception in an asynchronous task");
    }
}

}  // namespace Engine::Internal
