/*
 * Implements ArgParser. Each Add* call registers an option: its aliases are split on '|', and its
 * key is the first alias starting with "--", or the last alias when none does. Parse walks the
 * arguments once. It sorts each one into positionals, the help switch, or a value stored under its
 * option's key, and it stops at the first usage error. Has and Value then read the stored values;
 * a flag stores "1". HelpText lays out every registered option in a fixed column.
 */
#include "ArgParser.h"

#include <sstream>

namespace vantor::tool {

ArgParser::ArgParser(std::string usage, std::string description)
    : usage_(std::move(usage)), description_(std::move(description))
{}

void ArgParser::AddFlag(const std::string &names, const std::string &help)
{
    Add(names, {}, help);
}

void ArgParser::AddOption(const std::string &names, const std::string &valueName, const std::string &help)
{
    Add(names, valueName, help);
}

void ArgParser::AddOptionalValue(const std::string &names, const std::string &valueName,
                                 const std::string &help, bool (*takesValue)(const std::string &))
{
    Add(names, valueName, help, takesValue);
}

void ArgParser::Add(const std::string &names, const std::string &valueName, const std::string &help,
                    bool (*takesValue)(const std::string &))
{
    Option option;
    std::stringstream split(names);
    for (std::string name; std::getline(split, name, '|');)
        option.names.push_back(name);
    // Example: for "-o" the key is "-o"; for "-o|--output" the loop below replaces it with
    // "--output".
    option.key = option.names.back();
    for (const auto &name : option.names)
        if (name.rfind("--", 0) == 0) {
            option.key = name;
            break;
        }
    option.valueName = valueName;
    option.help = help;
    option.takesValue = takesValue;
    options_.push_back(std::move(option));
}

const ArgParser::Option *ArgParser::Find(const std::string &name) const
{
    // Linear search over every alias of every option. If two options share an alias, the one
    // registered first wins.
    for (const auto &option : options_)
        for (const auto &alias : option.names)
            if (alias == name)
                return &option;
    return nullptr;
}

bool ArgParser::Parse(const std::vector<std::string> &args)
{
    bool onlyPositionals = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // These are positionals: a lone "-", an empty string, any argument not starting with '-',
        // and everything after "--". So "-5" is looked up as an option name.
        if (onlyPositionals || arg == "-" || arg.empty() || arg[0] != '-') {
            positionals_.push_back(arg);
            continue;
        }
        // Only the first "--" is consumed; a later "--" is kept as a positional by the test above.
        if (arg == "--") {
            onlyPositionals = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            help_ = true;
            continue;
        }
        std::string name = arg;
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only long names split at '='. "--output=a.json" gives name "--output" and value
        // "a.json", while "-o=a" is looked up whole and fails as unknown.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        const Option *option = Find(name);
        if (!option) {
            error_ = "неизвестный параметр " + name;
            return false;
        }
        if (option->valueName.empty()) {
            if (hasInlineValue) {
                error_ = "параметр " + name + " не принимает значения";
                return false;
            }
            // Repeating an option overwrites its earlier value, because values_ holds one entry
            // per key.
            values_[option->key] = "1";
        } else if (hasInlineValue) {
            values_[option->key] = inlineValue;
        } else if (option->takesValue) {
            // An optional value consumes the next argument only if takesValue accepts it.
            // Otherwise the value is empty, but the key is still stored, so Has is true.
            values_[option->key] = i + 1 < args.size() && option->takesValue(args[i + 1]) ? args[++i] : "";
        } else if (i + 1 < args.size()) {
            // A required value takes the next argument whatever it is, even one starting with '-'.
            values_[option->key] = args[++i];
        } else {
            error_ = "параметру " + name + " нужно значение " + option->valueName;
            return false;
        }
    }
    return true;
}

bool ArgParser::Has(const std::string &key) const
{
    return values_.count(key) != 0;
}

std::string ArgParser::Value(const std::string &key, const std::string &fallback) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::string ArgParser::HelpText() const
{
    std::string text = "Использование: vantor5-tool " + usage_ + "\n\n" + description_ + "\n";
    if (!options_.empty())
        text += "\nПараметры:\n";
    for (const auto &option : options_) {
        std::string left = "  ";
        for (std::size_t i = 0; i < option.names.size(); ++i)
            left += (i ? ", " : "") + option.names[i];
        if (!option.valueName.empty())
            left += option.takesValue ? " [" + option.valueName + "]" : " " + option.valueName;
        // Names are padded to column 28. Names reaching 28 characters or more put the help text on
        // the next line, indented by 28 spaces.
        if (left.size() < 28)
            left.append(28 - left.size(), ' ');
        else
            left += "\n" + std::string(28, ' ');
        text += left + option.help + "\n";
    }
    // -h and --help are not registered options (Parse handles them directly), so their line is
    // appended by hand.
    text += "  -h, --help                  эта справка\n";
    return text;
}

} // namespace vantor::tool
