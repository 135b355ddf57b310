// The texts of a Gradle project written from templates: the line processing of a template (placeholder
// lines replaced, runs of empty lines shrunk), proxy settings turned into properties, the escape of a
// Groovy string and the Java version names of "compileOptions". All texts are UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A script addition of the program: its template file, the placeholder label and the content.
struct GradleScriptAddition {
    std::string file, label, content;
};

// The template's bytes with every line processed: a placeholder line ("@quarr_line:" and a label as its
// first non-blank text) becomes the value of its label (and the additions of that template and label),
// each line indented as the placeholder was, or disappears when that is empty; a blank line loses its
// blanks and goes when two line ends already separate it from the last non-blank byte.
std::string ProcessGradleTemplateText(std::string_view text, const std::string& templateName,
                                      const std::vector<std::pair<std::string, std::string>>& values,
                                      const std::vector<GradleScriptAddition>& additions);

// A proxy setting "host[:port[:user[:password]]]" (a scheme such as "http://" stays part of the host).
// An empty text is no proxy. False, with every part emptied, for any other form.
bool ParseProxySetting(std::string_view text, std::string& host, std::string& port, std::string& user,
                       std::string& password);

// The property keys of one proxy kind: host, port, user, password.
struct ProxyPropertyKeys {
    const char* host;
    const char* port;
    const char* user;
    const char* password;
};

// Appends the host and port of a proxy setting as "systemProp." lines to the project's properties and
// as " -D" arguments to the daemon's JVM arguments; the user and password, which must stay out of the
// project and of any command line, go to credentials as ("systemProp." key, value) pairs, empty when not
// given. False for a bad setting.
bool AppendProxyProperties(std::string_view setting, std::string& properties, std::string& jvmArguments,
                           std::vector<std::pair<std::string, std::string>>& credentials,
                           const ProxyPropertyKeys& keys);

// The properties text with the line of each given key ("key=value") set to its value (added at the end
// when missing, removed when the value is empty); every other line unchanged.
std::string MergeGradleProperties(std::string_view text,
                                  const std::vector<std::pair<std::string, std::string>>& values);

// Tab, line feed, carriage return, quotes and backslash escaped with a backslash; other bytes kept.
std::string EscapeGroovyText(std::string_view text);

// "1_1" ... "1_9", "1_10", "11" ... "27" for a JDK version: below 2 its first decimal digit counts,
// from 2 on its integer part.
const char* GradleJavaVersionName(double jdkVersion);
