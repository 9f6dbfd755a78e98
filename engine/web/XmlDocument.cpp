#include "engine/web/XmlDocument.h"

#include <pugixml.hpp>

namespace eng {

namespace {
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Whether the parser's name (NUL-terminated) is `name`, without measuring or copying either.
// Most names differ in their first letter, so a plain loop beats a library call here.
bool SameName(const char* parsed, std::string_view name) {
  for (char c : name)
    if (c == '\0' || *parsed++ != c) return false;
  return *parsed == '\0';
}

pugi::xml_attribute FindAttribute(pugi::xml_node_struct* node, std::string_view name) {
  for (pugi::xml_attribute a = Node(node).first_attribute(); a; a = a.next_attribute())
    if (SameName(a.name(), name)) return a;
  return {};
}

pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameName(c.name(), name)) return c;
  return {};
}
}  // namespace

std::string XmlElement::Name() const { return node_ ? Node(node_).name() : ""; }

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return {};
  return XmlElement(FindChild(Node(node_), name).internal_object());
}

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  if (auto v = AttributeView(name)) return std::string(*v);
  return std::nullopt;
}

std::optional<std::string_view> XmlElement::AttributeView(std::string_view name) const {
  if (!node_) return std::nullopt;
  pugi::xml_attribute a = FindAttribute(node_, name);
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

void XmlElement::ForEachAttribute(
    const std::function<void(std::string_view name, std::string_view value)>& visit) const {
  if (!node_) return;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) visit(a.name(), a.value());
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  if (!node_) return;
  pugi::xml_node n = Node(node_);
  const std::string key(name);
  pugi::xml_attribute a = n.attribute(key.c_str());
  if (!a) a = n.append_attribute(key.c_str());
  a.set_value(std::string(value).c_str());
}

XmlElement XmlElement::AppendChild(std::string_view name) {
  if (!node_) return {};
  return XmlElement(Node(node_).append_child(std::string(name).c_str()).internal_object());
}

XmlAttributes XmlElement::Attributes() const {
  XmlAttributes table;
  table.element_ = *this;
  if (!node_) return table;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) {
    if (table.count_ == XmlAttributes::kInline) {
      table.overflow_ = true;
      break;
    }
    table.names_[table.count_] = a.name();
    table.values_[table.count_++] = a.value();
  }
  return table;
}

XmlChildren XmlElement::Children() const {
  XmlChildren table;
  table.element_ = *this;
  if (!node_) return table;
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (table.count_ == XmlChildren::kInline) {
      table.overflow_ = true;
      break;
    }
    table.names_[table.count_] = c.name();
    table.values_[table.count_++] = c.internal_object();
  }
  return table;
}

template <>
std::optional<std::string_view> XmlAttributes::Get(std::string_view name) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (SameName(names_[i], name)) return std::string_view(static_cast<const char*>(values_[i]));
  return overflow_ ? element_.AttributeView(name) : std::nullopt;
}

template <>
std::optional<std::string_view> XmlAttributes::ValueAt(std::size_t i) const {
  return std::string_view(static_cast<const char*>(values_[i]));
}

template <>
XmlElement XmlChildren::Get(std::string_view name) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (SameName(names_[i], name))
      return XmlElement(static_cast<pugi::xml_node_struct*>(const_cast<void*>(values_[i])));
  return overflow_ ? element_.Child(name) : XmlElement();
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string_view text) {
  error_.clear();
  // The parser works in a copy of the text that the document keeps, as it would in one of its
  // own; parsing again into this document reuses that copy's memory.
  text_.assign(text);
  const pugi::xml_parse_result parsed = doc_->load_buffer_inplace(text_.data(), text_.size());
  if (parsed) return true;
  error_ = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  doc_->reset();
  return false;
}

XmlElement XmlDocument::Root(std::string_view name) const {
  return XmlElement(FindChild(*doc_, name).internal_object());
}

}  // namespace eng
