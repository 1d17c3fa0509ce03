// The byte-order rules of the program's own record types: one routine per
// layout, converting a record of size bytes in place. Direction 0 turns host
// order into file order (before a write), 1 file order into host order (after
// a read). A rule reads the counts and kinds it needs in host order: before
// converting them in direction 0, after in direction 1, so that converting a
// record one way and back gives it back. Fields outside the size are never
// touched; a count that claims more than fits converts what fits.
#pragma once

#include <cstdint>

using ByteSwapRule = void (*)(unsigned direction, long size, std::uint8_t* data);

// Whole-record rules.
void ByteSwapAllWords(unsigned direction, long size, std::uint8_t* data);
void ByteSwapAllLongs(unsigned direction, long size, std::uint8_t* data);
void ByteSwapFirstLong(unsigned direction, long size, std::uint8_t* data);
void ByteSwapFirstWord(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSLDS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPictureFrame(unsigned direction, long size, std::uint8_t* data);  // size and frame
void ByteSwapPPIC(unsigned direction, long size, std::uint8_t* data);
void ByteSwapFirstRect(unsigned direction, long size, std::uint8_t* data);

// Pixel records.
void ByteSwapPIC(unsigned direction, long size, std::uint8_t* data);
void ByteSwapENVM(unsigned direction, long size, std::uint8_t* data);

// Counted and repeated records.
void ByteSwapPLOC(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZMX(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZCM(unsigned direction, long size, std::uint8_t* data);
void ByteSwapT5RE(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSTRK(unsigned direction, long size, std::uint8_t* data);
void ByteSwapENCV(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZRA(unsigned direction, long size, std::uint8_t* data);
void ByteSwapT3BP(unsigned direction, long size, std::uint8_t* data);
void ByteSwapLITE(unsigned direction, long size, std::uint8_t* data);
void ByteSwapARPL(unsigned direction, long size, std::uint8_t* data);
void ByteSwapFENC(unsigned direction, long size, std::uint8_t* data);
void ByteSwapANNO(unsigned direction, long size, std::uint8_t* data);
void ByteSwapGUID(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSCKT(unsigned direction, long size, std::uint8_t* data);
void ByteSwapFLOT(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPST2(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSCDA(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPOBJ(unsigned direction, long size, std::uint8_t* data);

// Fixed records (their layouts are in ByteSwapFixed.cpp).
void ByteSwapQZVG(unsigned direction, long size, std::uint8_t* data);
void ByteSwapTSRP(unsigned direction, long size, std::uint8_t* data);
void ByteSwapIPAR(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZEP(unsigned direction, long size, std::uint8_t* data);
void ByteSwapWEAV(unsigned direction, long size, std::uint8_t* data);
void ByteSwapLIPR(unsigned direction, long size, std::uint8_t* data);
void ByteSwapGRST(unsigned direction, long size, std::uint8_t* data);
void ByteSwapLGPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapGGPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapUPPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapBLSE(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSHPF(unsigned direction, long size, std::uint8_t* data);
void ByteSwapNEWP(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZPG(unsigned direction, long size, std::uint8_t* data);
void ByteSwapT3IN(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPGFL(unsigned direction, long size, std::uint8_t* data);
void ByteSwapWCPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPGPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapSKPS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapPSTS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapQZVE(unsigned direction, long size, std::uint8_t* data);
void ByteSwapRULR(unsigned direction, long size, std::uint8_t* data);
void ByteSwapMASK(unsigned direction, long size, std::uint8_t* data);
void ByteSwapDDSS(unsigned direction, long size, std::uint8_t* data);
void ByteSwapT5LB(unsigned direction, long size, std::uint8_t* data);
