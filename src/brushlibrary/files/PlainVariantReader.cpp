/*
 * Scans the whole document for a byte above 127 first, then passes the caller's callbacks to the
 * quick scanner and returns its verdict.
 */
#include "brushlibrary/files/PlainVariantReader.h"

#include "kvcore/xml/PlainXmlScan.h"

bool read_plain_variant_document(std::string_view document, void* user, PlainStartHandler start,
                                 PlainEndHandler end) {
  for (const char c : document)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  kvcore::xml::PlainXmlHandlers handlers;
  handlers.data = user;
  handlers.start = start;
  handlers.end = end;
  return kvcore::xml::ScanPlainXml(document, handlers);
}
