// The paint bucket's script tokens: the options and the click it records, the limit rectangle,
// two older generations of options and clicks, an old seed-fill record read and ignored, an old
// rectangle fill, and the cel threshold parameter.
#pragma once

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenBucketOptions3 = 116;
constexpr short kTokenBucketClick3 = 117;
constexpr short kTokenBucketOptions5 = 266;
constexpr short kTokenBucketLimit = 88;
constexpr short kTokenBucketOptions = 51;
constexpr short kTokenBucketClick = 52;
constexpr short kTokenSeedFillData = 75;
constexpr short kTokenRectangleFill = 14;
constexpr short kParameterMaskThreshold = 50;

void rec_tessary5_paintbucket_options();
void rec_tessary3_paintbucket_down(Point point);  // target coordinates
void rec_limit_rect();
void rec_tessary3_paintbucket_options();
void rec_paintbucket_option(short what, short with, short direction);
void rec_paintbucket_down(short x, short y);
void rec_mask_threshold(long value);

bool proc_tessary3_paintbucket_options(short mode, session_channel* channel, token_header* header,
                                       char** text, bool flag);
bool proc_tessary3_paintbucket_down(short mode, session_channel* channel, token_header* header, char** text,
                                    bool flag);
bool proc_tessary5_paintbucket_options(short mode, session_channel* channel, token_header* header,
                                       char** text, bool flag);
bool proc_limit_rect(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_paintbucket_option(short mode, session_channel* channel, token_header* header, char** text,
                             bool flag);
bool proc_paintbucket_down(short mode, session_channel* channel, token_header* header, char** text,
                           bool flag);
bool proc_seed_fill_data(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_rectangle_fill(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_threshold_slider(short mode, session_channel* channel, token_header* header, char** text,
                           bool flag);
