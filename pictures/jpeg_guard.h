#pragma once

// Shared by the decoder and the writer, which lives outside the game's core: how libjpeg's
// fatal errors get back to C++.

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

namespace pictures::detail {

// libjpeg reports a fatal error by calling error_exit, which must not return. Throwing from
// there would unwind through the library's C frames, so error_exit jumps back to runGuarded()
// instead; only once that has returned does C++ code raise the error.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] inline void leaveThroughJump(j_common_ptr jpeg)
{
    // error_mgr is the first member of JpegErrors, so the library's pointer is ours.
    std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->escape, 1);
}

inline void dropMessage(j_common_ptr, int) {}
inline void dropOutput(j_common_ptr) {}

// Makes every fatal error jump back to the innermost runGuarded() and drops warnings and trace
// messages, which the game never shows.
inline jpeg_error_mgr* installJpegErrors(JpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveThroughJump;
    errors.manager.emit_message = dropMessage;
    errors.manager.output_message = dropOutput;
    return &errors.manager;
}

// Runs step and returns 0, or libjpeg's message code when the library raised a fatal error.
// The jump skips step's frame, so step and anything it calls must hold only objects with
// trivial destructors: all lasting state lives in the context, owned by the caller.
template <class Context>
int runGuarded(JpegErrors& errors, void (*step)(Context&), Context& context)
{
    if (setjmp(errors.escape) != 0)
        return errors.manager.msg_code;
    step(context);
    return 0;
}

} // namespace pictures::detail
