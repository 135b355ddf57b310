// The stand-in Visual C++ tools cl, link, rc, ml64 and ml: one program that reads the name it was
// started by and translates its switches and response files to the mingw-w64 tools of the environment
// script's prefix.
#pragma once

#include <string>
#include <vector>

// Each takes the arguments after the program name, response files already expanded, and returns the
// exit code.
int RunCl(const std::vector<std::string>& arguments);
int RunLink(const std::vector<std::string>& arguments);
int RunRc(const std::vector<std::string>& arguments);
int RunMl(const std::string& toolName, const std::vector<std::string>& arguments);
