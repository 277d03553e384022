// SPDX-License-Identifier: MIT
// The part of zlib's interface our PNG writer uses, for the programs the web
// build runs under node (the artwork at build time): compress2 hands the
// bytes to node's own zlib, so nothing needs fetching or building for it.
#pragma once

#define ZLIB_VERSION "node"

#define Z_OK 0
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_BEST_COMPRESSION 9

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef uLong uLongf;

#ifdef __cplusplus
extern "C" {
#endif

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong compressBound(uLong sourceLen);
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);

#ifdef __cplusplus
}
#endif
