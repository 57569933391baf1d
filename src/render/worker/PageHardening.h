#pragma once

#include <QByteArray>

#include <libxml/tree.h>

namespace tv {

// What the page may load: no script, nothing from the network.
extern const char contentSecurityPolicy[];

// True when a style or script text holds "</": written raw in an HTML page, it would end the
// element early and let the rest be markup.
bool rawTextEndsEarly(xmlDocPtr page);

// Text that disable-output-escaping would write as markup is written as text, CDATA becomes
// text, and processing instructions, comments, the style sheet's document type and any meta
// refresh, which would take the viewer to another page whatever the policy, are removed.
void escapeAllText(xmlDocPtr page);

// The head of the page first in <html>, and in it first a content security policy that
// allows no script and no network, then a <base> of the invoice's folder so that the
// invoice's relative paths ("../Signatures/...") resolve. A page of another shape is moved
// into the body of a new <html>, so that nothing comes before the policy.
void insertPolicyAndBase(xmlDocPtr page, const QByteArray &baseUrl, bool htmlMethod,
                         const xmlChar *encoding);

} // namespace tv
