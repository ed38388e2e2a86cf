// A strict JSON reader for record descriptions (RFC 8259 text, already decoded
// from UTF-8). Objects keep their members in order, numbers are integers only
// (a description holds no other kind), and every string read is a new string
// object, so no two members share one. Any fault throws PeerError naming the
// place in the text.
using System.Collections.Generic;
using System.Text;

sealed class JsonObject
{
    public readonly List<KeyValuePair<string, object>> Members = new List<KeyValuePair<string, object>>();
}

sealed class JsonReader
{
    readonly string text;
    int at;

    JsonReader(string text) { this.text = text; }

    public static object Parse(string text)
    {
        var reader = new JsonReader(text);
        reader.SkipSpace();
        object value = reader.Value();
        reader.SkipSpace();
        if (reader.at != text.Length) reader.Fail("text after the value");
        return value;
    }

    void Fail(string why) { throw new PeerError("JSON: " + why + " at character " + at); }

    void SkipSpace()
    {
        while (at < text.Length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) at++;
    }

    char Next()
    {
        if (at >= text.Length) Fail("unexpected end");
        return text[at];
    }

    void Expect(char c)
    {
        if (Next() != c) Fail("'" + c + "' expected");
        at++;
    }

    bool Word(string word)
    {
        if (string.CompareOrdinal(text, at, word, 0, word.Length) != 0) return false;
        at += word.Length;
        return true;
    }

    object Value()
    {
        char c = Next();
        if (c == '{') return Object();
        if (c == '[') return Array();
        if (c == '"') return String();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (Word("true")) return true;
        if (Word("false")) return false;
        if (Word("null")) return null;
        Fail("a value expected");
        return null;
    }

    JsonObject Object()
    {
        var o = new JsonObject();
        var seen = new Dictionary<string, bool>();
        Expect('{');
        SkipSpace();
        if (Next() == '}') { at++; return o; }
        while (true)
        {
            SkipSpace();
            if (Next() != '"') Fail("a member name expected");
            string name = String();
            if (seen.ContainsKey(name)) Fail("member \"" + name + "\" given twice");
            seen.Add(name, true);
            SkipSpace();
            Expect(':');
            SkipSpace();
            o.Members.Add(new KeyValuePair<string, object>(name, Value()));
            SkipSpace();
            if (Next() == ',') { at++; continue; }
            Expect('}');
            return o;
        }
    }

    List<object> Array()
    {
        var list = new List<object>();
        Expect('[');
        SkipSpace();
        if (Next() == ']') { at++; return list; }
        while (true)
        {
            SkipSpace();
            list.Add(Value());
            SkipSpace();
            if (Next() == ',') { at++; continue; }
            Expect(']');
            return list;
        }
    }

    string String()
    {
        Expect('"');
        var s = new StringBuilder();
        while (true)
        {
            char c = Next();
            at++;
            if (c == '"') return s.ToString();
            if (c < ' ') Fail("a control character inside a string");
            if (c != '\\') { s.Append(c); continue; }
            char e = Next();
            at++;
            switch (e)
            {
                case '"': s.Append('"'); break;
                case '\\': s.Append('\\'); break;
                case '/': s.Append('/'); break;
                case 'b': s.Append('\b'); break;
                case 'f': s.Append('\f'); break;
                case 'n': s.Append('\n'); break;
                case 'r': s.Append('\r'); break;
                case 't': s.Append('\t'); break;
                case 'u':
                    if (at + 4 > text.Length) Fail("a short \\u escape");
                    int code = 0;
                    for (int i = 0; i < 4; i++) code = code * 16 + Hex(text[at + i]);
                    at += 4;
                    s.Append((char)code);  // a pair of escapes makes its character again
                    break;
                default: Fail("an unknown escape \\" + e); break;
            }
        }
    }

    long Number()
    {
        int start = at;
        if (text[at] == '-') at++;
        if (Next() == '0') at++;
        else if (Next() >= '1' && Next() <= '9') while (at < text.Length && text[at] >= '0' && text[at] <= '9') at++;
        else Fail("a digit expected");
        if (at < text.Length && (text[at] == '.' || text[at] == 'e' || text[at] == 'E')) Fail("not a whole number");
        string digits = text.Substring(start, at - start);
        long value = 0;
        if (digits.Length > 12 || !long.TryParse(digits, out value)) Fail("a number far out of range");
        return value;
    }

    int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        Fail("a hex digit expected");
        return 0;
    }
}
