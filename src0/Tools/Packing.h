// Fixed byte records laid out by a short format string: a byte-order mark ('!' or '>' big-endian,
// '<' little-endian), then tokens of an optional repeat count and a code:
//   B c x (1 byte)  H h (2)  L l f (4)  d (8)  Ns (one field of N bytes)
// Formats are constants of the calling code. The buffer length is the caller's contract: it holds
// at least iSize(format) bytes.
#pragma once

namespace Packing
{
// Writes one value per repetition (one pointer per 's' token). False on an invalid code, or a
// floating code on a machine without IEEE doubles; bytes written before it stay.
bool bPack(void* pOut, const char* pcFormat, ...);
// Stores each field through the next pointer (B: uint8_t*, c: char*, H: uint16_t*, h: int16_t*,
// L: uint32_t*, l: int32_t*, f: float*, d: double*, s: a buffer).
bool bUnpack(const void* pIn, const char* pcFormat, ...);
// Bytes the format covers; -1 on an invalid code; 0 without a leading byte-order mark.
int iSize(const char* pcFormat);
// True when doubles are IEEE-754 with the low 32-bit word first; f and d need it.
bool bSupportsDouble();
} // namespace Packing
