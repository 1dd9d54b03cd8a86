// eoParser: reads parameters from the command line and @files, prints the help and the status file.
#ifndef EO_PARSER_H
#define EO_PARSER_H

#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include "eoObject.h"
#include "eoParam.h"
#include "eoParamFile.h"

class eoParser : public eoObject, public eoPrintable
{
public:
    // lFileParamName and shortHand are accepted for compatibility; parameter files are named as @file.
    eoParser(unsigned argc, char** argv, std::string description = "",
             std::string lFileParamName = "param-file", char shortHand = 'p')
        : programName(argc > 0 && argv[0] ? argv[0] : ""), programDescription(std::move(description)),
          helpParam(false, "help", "Prints this message", 'h'),
          stopOnUnknownParam(true, "stopOnUnknownParam", "Stop if unknown param entered")
    {
        (void)lFileParamName;
        (void)shortHand;
        std::vector<std::string> args;
        for (unsigned i = 1; i < argc; ++i)
            args.push_back(argv[i] ? argv[i] : "");

        // Every file in order, then the command line, so that a later value overrides an earlier one
        // and the command line overrides the files.
        for (const std::string& arg : args)
            if (!arg.empty() && arg[0] == '@')
                readFile(arg.substr(1));
        for (const std::string& arg : args)
            if (arg.empty() || arg[0] != '@')
                readToken(arg);

        processParam(helpParam, "");
        processParam(stopOnUnknownParam, "");
    }

    eoParser(const eoParser&) = delete;
    eoParser& operator=(const eoParser&) = delete;

    // Applies the values given for the parameter, if any, and lists the parameter under the section.
    void processParam(eoParam& param, std::string section = "")
    {
        std::vector<eoParam*>& list = sections[section];
        bool known = false;
        for (const eoParam* p : list)
            known = known || p == &param;
        if (!known)
            list.push_back(&param);
        if (param.shortName() != 0)
            claimedLetters.push_back(param.shortName());
        claimedNames.push_back(param.longName());

        // Every value given is checked; the last one given stays, by letter or by long name alike.
        for (const Given& g : given) {
            bool mine = g.isLetter ? param.shortName() != 0 && g.name[0] == param.shortName()
                                   : g.name == param.longName();
            if (!mine)
                continue;
            try {
                param.setValue(g.value);
                if (!wasGiven(&param))
                    givenParams.push_back(&param);
            } catch (const std::invalid_argument& e) {
                queued.push_back(withValueShown(e.what(), g.value));
            }
        }
    }

    const std::string& ProgramName() const { return programName; }

    // Whether a value was given for PARAM, on the command line or in a parameter file.
    bool isItThere(const eoParam& param) const { return wasGiven(&param); }

    // The parameter processed under NAME, or null.
    eoParam* getParamWithLongName(const std::string& name) const
    {
        for (const auto& section : sections)
            for (eoParam* p : section.second)
                if (p->longName() == name)
                    return p;
        return nullptr;
    }

    bool userNeedsHelp() const { return helpParam.value() || !messages().empty(); }

    void printHelp(std::ostream& os) const
    {
        std::vector<std::string> msgs = messages();
        if (!helpParam.value() && !msgs.empty()) {
            for (const std::string& m : msgs)
                os << m << '\n';
            return;
        }
        os << programName << ": " << programDescription << "\n\n"
           << "Usage: " << programName << " [Options]\n"
           << "Options of the form \"-f[=Value]\" or \"--Name[=value]\"\n"
           << "Where:\n";
        for (const auto& section : sections) {
            os << '\n' << sectionHeader(section.first) << '\n';
            for (const eoParam* p : section.second) {
                if (p->shortName() != 0)
                    os << '-' << p->shortName() << ", ";
                os << "--" << p->longName() << ":\t" << p->description() << '\n'
                   << padded(p->required() ? "Required" : "Optional", 20, true)
                   << ". By default: " << p->defValue() << '\n';
            }
        }
        os << "\n@param_file \t defines a file where the parameters are stored\n\n";
    }

    std::string className() const override { return "eoParser"; }

    // The status file, which can be read back as an @file.
    void printOn(std::ostream& os) const override
    {
        for (const auto& section : sections) {
            os << '\n' << sectionHeader(section.first) << '\n';
            for (const eoParam* p : section.second) {
                if (!wasGiven(p))
                    os << "# ";
                os << padded("--" + p->longName() + "=" + eoParamFile::quoted(p->exactValue()), 40, false)
                   << " # ";
                if (p->shortName() != 0)
                    os << '-' << p->shortName() << " : ";
                os << p->description() << '\n';
            }
        }
    }

private:
    // A value as given, in the order that decides which one stays.
    struct Given
    {
        bool isLetter;
        std::string name;
        std::string value;
    };

    // An option as written, in order of first appearance, for the unknown-parameter check.
    struct Written
    {
        bool isLetter;
        std::string name;
    };

    // Written by hand so that the caller's stream formatting neither matters nor changes.
    static std::string padded(const std::string& text, std::string::size_type width, bool rightAligned)
    {
        if (text.size() >= width)
            return text;
        std::string fill(width - text.size(), ' ');
        return rightAligned ? fill + text : text + fill;
    }

    // A parameter's refusal with every echo of a long VALUE cut as the layer's own messages cut
    // it, so that a program's parameter classes need not do it themselves.
    static std::string withValueShown(std::string message, const std::string& value)
    {
        eoParamText::Excerpt excerpt;
        if (!eoParamText::excerptOf(value, excerpt))
            return message;
        const std::string inQuotes = '"' + value + '"';
        const std::string shownInQuotes = eoParamText::shownQuoted(value), shown = eoParamText::shown(value);
        for (std::string::size_type at = 0; (at = message.find(inQuotes, at)) != std::string::npos;
             at += shownInQuotes.size())
            message.replace(at, inQuotes.size(), shownInQuotes);
        for (std::string::size_type at = 0; (at = message.find(value, at)) != std::string::npos; at += shown.size())
            message.replace(at, value.size(), shown);
        return message;
    }

    static std::string sectionHeader(const std::string& name)
    {
        return "######    " + padded(name.empty() ? "General" : name, 20, true) + "    ######";
    }

    void readFile(const std::string& fileName)
    {
        eoParamFile::Words words = eoParamFile::readNested(fileName);
        for (const std::string& word : words.words)
            readToken(word);
        queued.insert(queued.end(), words.faults.begin(), words.faults.end());
    }

    void readToken(const std::string& token)
    {
        if (token.size() > 2 && token[0] == '-' && token[1] == '-') {
            std::string::size_type eq = token.find('=');
            std::string name = token.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            std::string value = eq == std::string::npos ? "" : token.substr(eq + 1);
            store(Given{false, name, value});
        } else if (token.size() >= 2 && token[0] == '-' && token[1] != '-') {
            std::string value = token.substr(2);
            if (!value.empty() && value[0] == '=')
                value.erase(0, 1);
            store(Given{true, std::string(1, token[1]), value});
        } else {
            queued.push_back("Unexpected argument: " + eoParamText::shown(token) +
                             " (options are written -c=value or --name=value)");
        }
    }

    void store(Given value)
    {
        if (writtenNames.insert((value.isLetter ? "-" : "--") + value.name).second)
            written.push_back(Written{value.isLetter, value.name});
        given.push_back(std::move(value));
    }

    bool wasGiven(const eoParam* param) const
    {
        for (const eoParam* p : givenParams)
            if (p == param)
                return true;
        return false;
    }

    // The queued messages, then the unknown options in the order written.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> result = queued;
        if (!stopOnUnknownParam.value())
            return result;
        for (const Written& w : written) {
            bool claimed = false;
            if (w.isLetter) {
                for (char c : claimedLetters)
                    claimed = claimed || c == w.name[0];
            } else {
                for (const std::string& n : claimedNames)
                    claimed = claimed || n == w.name;
            }
            if (!claimed)
                result.push_back("Unknown parameter: " + eoParamText::shown((w.isLetter ? "-" : "--") + w.name) +
                                 " entered, type -h or --help to see available parameters");
        }
        return result;
    }

    std::string programName;
    std::string programDescription;
    eoValueParam<bool> helpParam;
    eoValueParam<bool> stopOnUnknownParam;

    std::vector<Given> given;
    std::vector<Written> written;
    std::set<std::string> writtenNames;
    std::vector<std::string> queued;

    std::map<std::string, std::vector<eoParam*>> sections;
    std::vector<char> claimedLetters;
    std::vector<std::string> claimedNames;
    std::vector<const eoParam*> givenParams;
};

#endif
