/*
 * These are std::unique_ptr deleters, each calling its library's own free function, so that a
 * document, style sheet, transform context, security preference set or parser context is released
 * when its owner goes out of scope, whichever way a function returns.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <memory>

// Ownership and small helpers for libxml2's and libxslt's C objects.
namespace tv::libxml {

// Only reinterprets the pointer for libxml2's unsigned xmlChar type, so the text must already be
// UTF-8 bytes ending in NUL.
inline const xmlChar *xml(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// An element of that name, ignoring case as HTML does.
inline bool hasName(xmlNodePtr node, const char *name)
{
    // A null node, or a text or comment node, gives false whatever its name.
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, xml(name)) == 0;
}

struct DocDeleter
{
    // Frees the whole tree; a node unlinked from it must be freed on its own.
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

struct StyleDeleter
{
    void operator()(xsltStylesheet *style) const { xsltFreeStylesheet(style); }
};
using StylePtr = std::unique_ptr<xsltStylesheet, StyleDeleter>;

struct TransformDeleter
{
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};

struct PrefsDeleter
{
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};
using PrefsPtr = std::unique_ptr<xsltSecurityPrefs, PrefsDeleter>;

struct ParserDeleter
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

} // namespace tv::libxml
