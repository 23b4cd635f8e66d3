# Every `quoted` text of the users guide reads in the built guide as it was typed: a pair of #, *, _,
# ^, ~ or + inside or across such texts, which AsciiDoc reads as markup (a highlight, bold,
# superscript...), would drop its characters from the PDF. Checked on the text that Asciidoctor, the
# library asciidoctor-pdf runs on, gives each paragraph, list item, table cell and title:
#   - each `quoted` text is one monospace span holding the text typed, with only the characters,
#     attributes and typographic replacements substituted (`+...+` holds it as it is);
#   - the inline tags nest (a pair across two spans does not), and no # or ~ pair highlights or
#     lowers a text (the guide means none);
#   - every character of a `quoted` text, as built, has a glyph in each face of the PDF theme's
#     monospace font: a typographic replacement it lacks (the curved apostrophe of "well's") would
#     print as an empty box.
#   ruby guide_markup.rb <users guide .adoc> <keyword_table executable> <keywords.txt>
require "asciidoctor"
require "asciidoctor/pdf"
require "cgi"
require "set"
require "tmpdir"
require "ttfunk"

guide, keyword_table, keywords = ARGV
# The keyword chapter, written from the program's tables as the build writes it.
generated = Dir.mktmpdir("guide_markup")
at_exit { FileUtils.remove_entry(generated) }
system(keyword_table, keywords, File.join(generated, "keywords.adoc"), exception: true)

log = Asciidoctor::MemoryLogger.new
doc = Asciidoctor.load_file(guide, safe: :unsafe, sourcemap: true, attributes: { "generated" => generated },
                                   logger: log)
errors = log.messages.select { |message| message[:severity] == :ERROR }
abort "the guide does not load: #{errors.map { |message| message[:message] }.inspect}" unless errors.empty?

# The characters that every face of the monospace font of the guide's PDF theme draws.
def code_font_characters(doc)
  themes = doc.attr("pdf-themesdir")&.sub("{docdir}", doc.attr("docdir"))
  theme = Asciidoctor::PDF::ThemeLoader.load_theme(doc.attr("pdf-theme"), themes)
  faces = theme.font_catalog.fetch(theme.codespan_font_family).values.uniq
  faces.map do |face|
    TTFunk::File.open(face).cmap.unicode.first.code_map.reject { |_, glyph| glyph.zero? }.keys
  end.reduce(:&)
end

# Characters a span may hold without a glyph: a line end, and the zero-width space that follows an
# ellipsis, which the PDF writer takes as a place to break the line and never draws.
UNDRAWN = ["\n", "\u200b"].freeze

# The characters of a built span that the code font lacks, as "’ (U+2019)".
def undrawn(built, drawn)
  characters = CGI.unescapeHTML(built.gsub(INLINE_TAG, "")).each_char.uniq
  characters.reject { |c| UNDRAWN.include?(c) || drawn.include?(c.ord) }.map { |c| format("%s (U+%04X)", c, c.ord) }
end

# The `quoted` spans of a source text: the span's text and the substitutions it is read with. A span
# followed by an apostrophe is one: its backtick and the apostrophe read as a curved apostrophe.
SPAN = /(?<![\w;:"'`}])`(\S|\S[^`]*?\S)`(?![\w"`])/m
INLINE_TAG = %r{<(/?)(\w+)[^>]*?(/?)>}
VOID_TAGS = %w[br img wbr input].freeze

def spans(node, source)
  source.scan(SPAN).map do |(text)|
    if text.length > 1 && text.start_with?("+") && text.end_with?("+")
      node.apply_subs(text[1..-2], [:specialcharacters])
    else
      node.apply_subs(text, %i[specialcharacters attributes replacements])
    end
  end
end

def nesting_fault(html)
  open = []
  html.scan(INLINE_TAG) do |closing, name, self_closing|
    next if VOID_TAGS.include?(name) || !self_closing.empty?
    if closing.empty?
      open.push(name)
    elsif open.pop != name
      return "</#{name}> closes a tag it does not open"
    end
  end
  open.empty? ? nil : "<#{open.last}> is never closed"
end

# Each text of the document as typed and as built, with the line it comes from.
def texts(node, line, &block)
  line = node.source_location&.lineno || line
  raw = node.instance_variable_get(:@title)
  yield raw, node.title, line if raw && node.respond_to?(:title)
  case node
  when Asciidoctor::Table
    (node.rows.head + node.rows.body + node.rows.foot).flatten.each do |cell|
      if cell.style == :asciidoc
        texts(cell.inner_document, line, &block)
      else
        yield cell.instance_variable_get(:@text), cell.text, line
      end
    end
    return
  when Asciidoctor::ListItem
    raw = node.instance_variable_get(:@text)
    yield raw, node.text, line if raw
  when Asciidoctor::Block
    yield node.lines.join("\n"), node.content, line if node.content_model == :simple
  end
  node.blocks.each do |child|
    if child.is_a?(Array) # a term list: its terms and their description
      child.flatten.compact.each { |item| texts(item, line, &block) }
    else
      texts(child, line, &block)
    end
  end
end

faults = []
drawn = code_font_characters(doc).to_set
texts(doc, 1) do |raw, built, line|
  built = built.to_s
  read = built.scan(%r{<code[^>]*>(.*?)</code>}m).flatten
  read.each do |text|
    missing = undrawn(text, drawn)
    next if missing.empty?
    faults << "line #{line}: `#{text}` prints #{missing.join(', ')}, which the code font has no glyph for"
  end
  missing = spans(doc, raw).tally
  read.each { |text| missing[text] -= 1 if missing.key?(text) }
  missing.each do |text, count|
    faults << "line #{line}: `#{text}` is not read as typed (built: #{read.inspect})" if count.positive?
  end
  fault = nesting_fault(built)
  faults << "line #{line}: #{fault} in #{built.inspect}" if fault
  faults << "line #{line}: a # or ~ pair turns text into markup: #{built.inspect}" if built =~ /<(mark|sub)>/
end

faults.uniq.each { |fault| puts fault }
abort "#{faults.uniq.size} text(s) of the guide lose characters to markup or to the code font" unless faults.empty?
puts "every quoted text of the guide reads as typed"
