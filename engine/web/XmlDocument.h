#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace eng {

// One element of an XmlDocument; empty (false) when the element asked for is not there. Valid
// while its document lives.
class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }
  std::string Name() const;
  // The first child element of that name.
  XmlElement Child(std::string_view name) const;
  std::optional<std::string> Attribute(std::string_view name) const;
  // Replaces the attribute's value, or adds the attribute when it is missing.
  void SetAttribute(std::string_view name, std::string_view value);
  // A new last child element.
  XmlElement AppendChild(std::string_view name);

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

// A parsed XML document (remote configuration and the like).
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // False when the text is not well-formed XML; Error() then says why.
  bool Parse(std::string_view text);
  const std::string& Error() const { return error_; }
  // The first top-level element of that name.
  XmlElement Root(std::string_view name) const;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
  std::string error_;
};

}  // namespace eng
