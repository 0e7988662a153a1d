/*
 * Passes each message through the level gate of LogManager::For, then to the overload with or
 * without a context. The Log overloads find a logger by name and hold it in a local while Run uses
 * its raw pointer.
 */
#include "publisher/framework/Extensions.h"

namespace OrvendellGames::Utilities {

void Extensions::Run(ILog* log, LogLevel level, const Engine::Object* context, const LogText& message,
                     std::exception_ptr exception, bool withContext) {
    auto method = LogManager::For(log, level);
    if (!method) return;
    // With withContext set, a null context still goes to the context overload: the caller named
    // one explicitly.
    if (withContext || context)
        method->Call(context, message, exception);
    else
        method->Call(message, exception);
}

void Extensions::RunFormat(ILog* log, LogLevel level, const Engine::Object* context, bool withContext,
                           std::string_view format, const FormatArgs& args) {
    auto method = LogManager::For(log, level);
    if (!method) return;
    if (withContext || context)
        method->CallFormat(context, format, args);
    else
        method->CallFormat(format, args);
}

void Extensions::Log(std::exception_ptr exception, const LogText& message) {
    if (!exception) return;
    std::string name = "Exception";
    try {
        // The type behind an exception_ptr can be read only by rethrowing it; whatever is not a
        // std::exception keeps the name "Exception".
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        name = TypeName::Of(typeid(e));
    } catch (...) {
    }
    auto logger = LogManager::GetLogger(name);
    Run(logger.get(), LogLevel::Fatal, nullptr, message, exception);
}

void Extensions::Log(std::exception_ptr exception, const LogText& message, const Engine::Object* context) {
    if (!exception || !context) return;
    auto logger = LogManager::GetLogger(context->name);
    Run(logger.get(), LogLevel::Fatal, context, message, exception, true);
}

}  // namespace OrvendellGames::Utilities
