// The texts of an exported SVG, for the exprplot export tests (libxml2).
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace e2e {

// The texts of the SVG's <text> elements below `node` in document order, character references
// read.
inline void CollectSvgTexts(xmlNode* node, std::vector<std::string>& texts) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE &&
        xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("text")) == 0) {
      xmlChar* content = xmlNodeGetContent(node);
      texts.emplace_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
      continue;
    }
    CollectSvgTexts(node->children, texts);
  }
}

// The texts of the SVG file at `path`; a file that is no well-formed XML fails the test.
inline std::vector<std::string> SvgTexts(const std::string& path) {
  std::vector<std::string> texts;
  xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  EXPECT_NE(document, nullptr) << "not well-formed XML";
  if (document == nullptr) return texts;
  CollectSvgTexts(xmlDocGetRootElement(document), texts);
  xmlFreeDoc(document);
  return texts;
}

}  // namespace e2e
