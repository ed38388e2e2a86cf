// save-peer: the game's save file read and written by the runtime's own
// BinaryFormatter, so that the game's C++ reader and writer are tried against
// the real format rather than against our reading of it.
//   save-peer.exe read FILE                       print the record's description
//   save-peer.exe write DESCRIPTION FILE [--no-truncate]
//                                                 write the record a description gives
//   save-peer.exe roundtrip FILE                  read, write again and compare
// Exit status: 0 done, 1 failed (one line "error: ..." on standard error), 2 misused.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

sealed class PeerError : Exception
{
    public PeerError(string message) : base(message) {}
}

static class SavePeer
{
    static readonly UTF8Encoding Strict = new UTF8Encoding(false, true);

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2], false);
            if (args.Length == 4 && args[0] == "write" && args[3] == "--no-truncate") return Write(args[1], args[2], true);
            if (args.Length == 2 && args[0] == "roundtrip") return Roundtrip(args[1]);
            Console.Error.WriteLine("usage: save-peer.exe read FILE | write DESCRIPTION FILE [--no-truncate] | roundtrip FILE");
            return 2;
        }
        catch (PeerError e)
        {
            Console.Error.WriteLine("error: " + e.Message);
            return 1;
        }
        catch (IOException e)
        {
            Console.Error.WriteLine("error: " + e.Message);
            return 1;
        }
        catch (UnauthorizedAccessException e)
        {
            Console.Error.WriteLine("error: " + e.Message);
            return 1;
        }
    }

    static int Read(string file)
    {
        long graphEnd;
        byte[] bytes;
        GameProgress.Data d = Load(file, out bytes, out graphEnd);
        if (graphEnd < bytes.Length)
            Console.Error.WriteLine("note: {0}: graph ends at byte {1}; {2} trailing bytes after MessageEnd were not read",
                                    file, graphEnd, bytes.Length - graphEnd);
        string description = Describe.Record(d);
        if (description.Contains("\"sharedSimit\": false") || description.Contains("\"sharedPlate\": false") ||
            description.Contains("\"sharedAll\": false"))
            Console.Error.WriteLine("note: {0}: some goods are not the very objects of their list entries", file);
        Print(description);
        return 0;
    }

    static int Write(string descriptionFile, string file, bool noTruncate)
    {
        GameProgress.Data d = Build.Record(JsonReader.Parse(ReadText(descriptionFile)));
        using (var stream = new FileStream(file, noTruncate ? FileMode.OpenOrCreate : FileMode.Create, FileAccess.Write))
            new BinaryFormatter().Serialize(stream, d);
        return 0;
    }

    static int Roundtrip(string file)
    {
        long graphEnd;
        byte[] bytes;
        GameProgress.Data d = Load(file, out bytes, out graphEnd);
        var graph = new byte[graphEnd];
        Array.Copy(bytes, graph, graphEnd);
        string description = Describe.Record(d);
        Console.WriteLine("read      {0}: {1} bytes of graph, {2} trailing bytes", Path.GetFileName(file), graphEnd,
                          bytes.Length - graphEnd);

        bool same = Compare("re-serialized object", d, graph, description);
        int id;
        if (TwoObjectsForOneId(d, out id))
            Console.WriteLine("rebuilt from JSON   : not tried, the file holds two objects for the good id {0}", id);
        else
            same &= Compare("rebuilt from JSON   ", Build.Record(JsonReader.Parse(description)), graph, description);
        Console.WriteLine(same ? "roundtrip OK" : "roundtrip FAILED");
        return same ? 0 : 1;
    }

    // Serializes `d`, reads the bytes back and says whether both match the file.
    static bool Compare(string what, GameProgress.Data d, byte[] graph, string description)
    {
        byte[] written = Serialize(d);
        long end;
        string again = Describe.Record(Deserialize(written, "the new bytes", out end));
        bool equal = again == description;
        bool identical = written.Length == graph.Length;
        for (int i = 0; identical && i < graph.Length; i++) identical = written[i] == graph[i];
        Console.WriteLine("{0}: {1} bytes, description {2}, bytes {3} the file's graph", what, written.Length,
                          equal ? "equal" : "NOT EQUAL", identical ? "identical to" : "differ from");
        return equal;
    }

    static bool TwoObjectsForOneId(GameProgress.Data d, out int id)
    {
        var seen = new Dictionary<int, GameContent.DataGood>();
        var all = new List<GameContent.DataGood>();
        if (d.goodsSimit != null) all.AddRange(d.goodsSimit);
        if (d.goodsPlate != null) all.AddRange(d.goodsPlate);
        if (d.goodsAll != null) all.AddRange(d.goodsAll.Values);
        all.Add(d.selectedSimit);
        all.Add(d.selectedPlate);
        foreach (GameContent.DataGood g in all)
        {
            if (g == null) continue;
            GameContent.DataGood known;
            if (seen.TryGetValue(g.id, out known) && !ReferenceEquals(known, g)) { id = g.id; return true; }
            seen[g.id] = g;
        }
        id = 0;
        return false;
    }

    static GameProgress.Data Load(string file, out byte[] bytes, out long graphEnd)
    {
        if (!File.Exists(file)) throw new PeerError(file + ": no such file");
        bytes = File.ReadAllBytes(file);
        if (bytes.Length == 0) throw new PeerError(file + ": the file is empty");
        return Deserialize(bytes, file, out graphEnd);
    }

    static GameProgress.Data Deserialize(byte[] bytes, string what, out long graphEnd)
    {
        object root;
        using (var stream = new MemoryStream(bytes, false))
        {
            try
            {
                root = new BinaryFormatter().Deserialize(stream);
            }
            catch (Exception e)
            {
                if (e is SerializationException || e is EndOfStreamException || e is ArgumentException ||
                    e is InvalidCastException || e is FileNotFoundException || e is TypeLoadException)
                    throw new PeerError(what + ": not a readable save graph: " + e.Message);
                throw;
            }
            graphEnd = stream.Position;
        }
        var d = root as GameProgress.Data;
        if (d == null)
            throw new PeerError(what + ": root object is of type " + (root == null ? "null" : root.GetType().FullName) +
                                " (expected GameProgress+Data)");
        return d;
    }

    static byte[] Serialize(GameProgress.Data d)
    {
        using (var stream = new MemoryStream())
        {
            new BinaryFormatter().Serialize(stream, d);
            return stream.ToArray();
        }
    }

    static string ReadText(string file)
    {
        if (!File.Exists(file)) throw new PeerError(file + ": no such file");
        byte[] bytes = File.ReadAllBytes(file);
        int skip = bytes.Length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
        try
        {
            return Strict.GetString(bytes, skip, bytes.Length - skip);
        }
        catch (DecoderFallbackException)
        {
            throw new PeerError(file + ": not UTF-8 text");
        }
    }

    static void Print(string text)
    {
        byte[] bytes = new UTF8Encoding(false).GetBytes(text);
        using (Stream stdout = Console.OpenStandardOutput()) stdout.Write(bytes, 0, bytes.Length);
    }
}
