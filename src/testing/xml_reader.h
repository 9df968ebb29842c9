#pragma once
// An XML document read back with libxml2 for the tests of zqmap's KML and CAP alert: the texts an
// XPath finds, its elements under the one prefix of the document's namespace.

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

namespace zq::testing {

class XmlReader {
 public:
  XmlReader(const std::string& text, const char* prefix, const char* name_space)
      : document_(
            xmlReadMemory(text.data(), static_cast<int>(text.size()), "read.xml", nullptr, XML_PARSE_NONET)),
        context_(document_ ? xmlXPathNewContext(document_) : nullptr) {
    if (context_) xmlXPathRegisterNs(context_, BAD_CAST prefix, BAD_CAST name_space);
  }
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;
  ~XmlReader() {
    if (context_) xmlXPathFreeContext(context_);
    if (document_) xmlFreeDoc(document_);
  }
  bool parsed() const { return context_ != nullptr; }

  std::vector<std::string> texts(const std::string& path) const {
    std::vector<std::string> found;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context_);
    if (result && result->nodesetval)
      for (int n = 0; n < result->nodesetval->nodeNr; ++n) {
        xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[n]);
        found.emplace_back(reinterpret_cast<const char*>(content));
        xmlFree(content);
      }
    xmlXPathFreeObject(result);
    return found;
  }

  // The one text the path finds, or how many it found.
  std::string text(const std::string& path) const {
    const std::vector<std::string> found = texts(path);
    return found.size() == 1 ? found[0] : "(" + std::to_string(found.size()) + " found)";
  }

  // The names of the child elements of each element the path finds, in document order.
  std::vector<std::vector<std::string>> children(const std::string& path) const {
    std::vector<std::vector<std::string>> found;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context_);
    if (result && result->nodesetval)
      for (int n = 0; n < result->nodesetval->nodeNr; ++n) {
        std::vector<std::string>& names = found.emplace_back();
        for (xmlNodePtr child = result->nodesetval->nodeTab[n]->children; child; child = child->next)
          if (child->type == XML_ELEMENT_NODE) names.emplace_back(reinterpret_cast<const char*>(child->name));
      }
    xmlXPathFreeObject(result);
    return found;
  }

 private:
  xmlDocPtr document_;
  xmlXPathContextPtr context_;
};

}  // namespace zq::testing
