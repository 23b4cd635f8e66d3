# Every `quoted` text of the users guide reads in the built guide as it was typed: a pair of #, *, _,
# ^, ~ or + inside or across such texts, which AsciiDoc reads as markup (a highlight, bold,
# superscript...), would drop its characters from the PDF. Checked on the text that Asciidoctor, the
# library asciidoctor-pdf runs on, gives each paragraph, list item, table cell and title:
#   - each `quoted` text is one monospace span holding the text typed, with only the characters,
#     attributes and typographic replacements substituted (`+...+` holds it as it is);
#   - the inline tags nest (a pair across two spans does not), and no # or ~ pair highlights or
#     lowers a text (the guide means none).
#   ruby guide_markup.rb <users guide .adoc> <keyword_table executable> <keywords.txt>
require "asciidoctor"
require "tmpdir"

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

# The `quoted` spans of a source text: the span's text and the substitutions it is read with.
SPAN = /(?<![\w;:"'`}])`(\S|\S[^`]*?\S)`(?![\w"'`])/m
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
texts(doc, 1) do |raw, built, line|
  built = built.to_s
  read = built.scan(%r{<code[^>]*>(.*?)</code>}m).flatten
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
abort "#{faults.uniq.size} text(s) of the guide lose characters to markup" unless faults.empty?
puts "every quoted text of the guide reads as typed"
