/* Force-included before each of these sources: what musl's own build environment gives them.
 *
 * glibc's <math.h> declares a double-underscore twin of every public function (__sin, __cos, ...),
 * and musl uses some of those names for its internal kernels with other signatures; the system
 * header is read here once with its twins renamed, so musl's declarations stand alone. */
#ifndef CURBSIDE_MUSL_COMPAT_H
#define CURBSIDE_MUSL_COMPAT_H

#define hidden __attribute__((__visibility__("hidden")))

#define __sin __system_twin_sin
#define __cos __system_twin_cos
#define __tan __system_twin_tan
#define __lgamma_r __system_twin_lgamma_r
#define __lgammaf_r __system_twin_lgammaf_r
#include <math.h>
#undef __sin
#undef __cos
#undef __tan
#undef __lgamma_r
#undef __lgammaf_r

#endif
