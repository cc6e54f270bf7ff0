#include "platform/http/CurlLibrary.h"

// The definitions below have libcurl's own names; its type-checking macros would rename them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <type_traits>

#include "platform/engine/Log.h"

namespace qel {

SharedLibrary& CurlLibrary::library() {
    static SharedLibrary curl("libcurl.so.4");
    return curl;
}

}  // namespace qel

namespace {

// Fn is a function type taken by decltype from curl's own declaration. The cast checks nothing, so
// the name must belong to that very function.
template <typename Fn>
Fn* real(const char* name) {
    return reinterpret_cast<Fn*>(qel::CurlLibrary::library().symbol(name));
}

}  // namespace

// Each forward looks its function up once; function-local statics make that safe from the transfer thread.
#define QEL_CURL_FORWARD(ret, name, params, args, fallback)           \
    extern "C" ret name params {                                      \
        static auto* const fn = real<std::remove_pointer_t<decltype(&name)>>(#name); \
        if (!fn) return fallback;                                     \
        return fn args;                                               \
    }

extern "C" CURLcode curl_global_init(long flags) {
    static auto* const fn = real<decltype(curl_global_init)>("curl_global_init");
    if (!fn) {
        qel::Log::warning("HTTP: libcurl cannot be loaded (" + qel::CurlLibrary::library().error() +
                          "); requests fail");
        return CURLE_FAILED_INIT;
    }
    return fn(flags);
}

QEL_CURL_FORWARD(CURL*, curl_easy_init, (void), (), nullptr)
QEL_CURL_FORWARD(void, curl_easy_cleanup, (CURL * curl), (curl), )
QEL_CURL_FORWARD(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl not loaded")
QEL_CURL_FORWARD(CURLM*, curl_multi_init, (void), (), nullptr)
QEL_CURL_FORWARD(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy),
                 CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMcode, curl_multi_poll,
                 (CURLM * multi, struct curl_waitfd* fds, unsigned int count, int timeoutMs, int* ready),
                 (multi, fds, count, timeoutMs, ready), CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
QEL_CURL_FORWARD(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)
QEL_CURL_FORWARD(const char*, curl_multi_strerror, (CURLMcode code), (code), "libcurl not loaded")
QEL_CURL_FORWARD(struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* text), (list, text), nullptr)
QEL_CURL_FORWARD(void, curl_slist_free_all, (struct curl_slist * list), (list), )

// libcurl's two variadic calls name an enumeration just before the "...", which va_start may not be
// given (an enumeration is promoted when passed). These definitions carry the same symbols with the int
// in its place, which is how the enumeration is passed.
using EnumArgument = std::underlying_type_t<CURLoption>;
static_assert(std::is_same_v<std::underlying_type_t<CURLINFO>, EnumArgument> && sizeof(EnumArgument) == sizeof(int),
              "both enumerations are passed as an int");
extern "C" CURLcode qelCurlEasySetopt(CURL* curl, int option, ...) __asm__("curl_easy_setopt");
extern "C" CURLcode qelCurlEasyGetinfo(CURL* curl, int info, ...) __asm__("curl_easy_getinfo");

// The option's number range says the type of its one argument, as libcurl itself reads it.
extern "C" CURLcode qelCurlEasySetopt(CURL* curl, int number, ...) {
    static auto* const fn = real<decltype(curl_easy_setopt)>("curl_easy_setopt");
    if (!fn) return CURLE_FAILED_INIT;
    const auto option = static_cast<CURLoption>(number);
    va_list args;
    va_start(args, number);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = fn(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_OFF_T)
        code = fn(curl, option, va_arg(args, void*));  // data and callback pointers alike
    else if (option < CURLOPTTYPE_BLOB)
        code = fn(curl, option, va_arg(args, curl_off_t));
    else
        code = fn(curl, option, va_arg(args, void*));
    va_end(args);
    return code;
}

// Every query writes through one pointer.
extern "C" CURLcode qelCurlEasyGetinfo(CURL* curl, int number, ...) {
    static auto* const fn = real<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, number);
    const CURLcode code = fn(curl, static_cast<CURLINFO>(number), va_arg(args, void*));
    va_end(args);
    return code;
}
